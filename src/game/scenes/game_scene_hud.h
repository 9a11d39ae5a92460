#pragma once
// The game scene's HUD ("GameSceneHUD"), loaded over "GameScene": the gameplay screen (back and
// coins buttons, pause, rules, how-to-play and chat buttons), the pause screen with the sound
// switches, the result screen's way on, the rules, how-to-play and chat windows, the dialog box,
// keyboard play, and the seam through which the table reports its result and wallet.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/table/game_manager.h"
#include "game/ui/game_scene_ui_controller.h"
#include "game/ui/keyboard_play.h"

namespace bluff {

inline constexpr const char* kGameSceneHUDName = "GameSceneHUD";

struct GameSceneHUD {
  engine::GameObject* canvas = nullptr;
  GameSceneUIController* controller = nullptr;
  GameManager* game = nullptr;  // the table it is wired to; null without one
  KeyboardPlay* keyboard = nullptr;
};

// Builds the HUD as a root of the active scene, wired to `game` (the loaded table when null).
GameSceneHUD BuildGameSceneHUD(GameManager* game = nullptr);

// Registers "GameSceneHUD" with the engine.
void RegisterGameSceneHUD(engine::Engine& engine);

// Until the title scene offers the choice, the game scene can open on its own offline table
// choice instead of the table the hand-over names.
inline thread_local bool chooseTableInGameScene = false;

}  // namespace bluff
