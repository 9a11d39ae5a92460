#pragma once
// The title scene ("IntroScene"): its canvas, the splash, login, main menu and settings screens,
// the guest login window, the table panels, the menu's windows (profile, news, rules, how to
// play, store), the social windows, the dialog box, and the
// controller that drives them (IntroScreenUIController) with the redirect system beside it.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/scenes/intro_screen_ui_controller.h"

namespace bluff {

struct TitleScene {
  engine::GameObject* canvas = nullptr;
  IntroScreenUIController* controller = nullptr;
};

// Builds the scene into the current scene; the controller starts after the pages are built.
TitleScene BuildTitleScene();
void RegisterTitleScene(engine::Engine& engine);

}  // namespace bluff
