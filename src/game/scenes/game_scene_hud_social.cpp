/*
 * Adds three round buttons to the gameplay bar, each opening one of the social windows. The bar is
 * found by name, so BuildGameplayScreen must have run on this canvas first; without the bar the
 * windows are still built and returned, only without buttons.
 */
#include "game/scenes/game_scene_hud_social.h"

#include "engine/ui/image.h"
#include "game/ui/ui_builders.h"

namespace bluff {
namespace {

constexpr float kTopBarY = 316;  // the gameplay bar's row

}  // namespace

SocialWindows BuildHUDSocialWindows(engine::GameObject* canvas, GameSceneUIController& controller,
                                    HUDBindings& bindings) {
  SocialWindows windows = BuildSocialWindows(canvas, controller);
  engine::GameObject* bar = canvas->FindChild("GameplayScreen");
  if (!bar) return windows;
  struct Entry {
    const char* name;
    float x;
    const char* sprite;
    UIWindows window;
  };
  // Left of the chat button, in the bar's order.
  for (const Entry& e :
       {Entry{"LeaderboardButton", 260, "UI/crown", UIWindows::LeaderboardWindow},
        Entry{"FriendsButton", 176, "Icons/icon_plus", UIWindows::FriendsWindow},
        Entry{"AchievementsButton", 92, "UI/trophy", UIWindows::AchievementsWindow}}) {
    // The places carry on the bar's step of 84 from the chat button at 344.
    auto* button = MakeIconButton(bar, e.name, {e.x, kTopBarY}, "button_round_purple", bindings);
    auto* picture =
        MakeRect(button->gameObject(), "Picture", {0, 0}, {46, 46})->AddComponent<engine::Image>();
    picture->sprite = e.sprite;
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    // The window id is copied, as `e` does not outlive the loop.
    bindings.Bind(button, [&controller, window = e.window] { controller.ShowWindow(window); });
  }
  return windows;
}

}  // namespace bluff
