#pragma once
// The HUD's way to the leaderboard, friends and achievements windows: three buttons on the
// gameplay bar, and the windows with their banners.
#include "engine/core/game_object.h"
#include "game/scenes/game_scene_hud_pages.h"
#include "game/social/social_windows.h"

namespace bluff {

SocialWindows BuildHUDSocialWindows(engine::GameObject* canvas, GameSceneUIController& controller,
                                    HUDBindings& bindings);

}  // namespace bluff
