/*
 * Assembles the title scene in one pass: the canvas and its button bindings, then the controller,
 * then the pages. The page builders share one TitlePages bundle and fill the controller's fields
 * through it. RegisterTitleScene makes the same assembly run when the engine loads the intro
 * scene.
 */
#include "game/scenes/title_scene.h"

#include <string>

#include "game/common/game.h"
#include "game/economy/game_redirect_system.h"
#include "game/scenes/daily_reward_window.h"
#include "game/scenes/game_scene_hud_pages.h"
#include "game/scenes/title_scene_pages.h"
#include "game/social/social_windows.h"
#include "game/ui/dialog_prefabs.h"

namespace bluff {

using engine::GameObject;

TitleScene BuildTitleScene() {
  TitleScene scene;
  scene.canvas = GameObject::Create("TitleCanvas");
  scene.canvas->transform().sizeDelta = {1280, 720};
  auto* bindings = scene.canvas->AddComponent<HUDBindings>();

  GameObject* controllerObject = GameObject::Create("IntroScreenUIController", scene.canvas);
  // Inactive before the controller is added, so it cannot start while its screens, windows and
  // widget pointers are still unset. The SetActive(true) at the end must stay after the last
  // builder.
  controllerObject->SetActive(false);
  auto* controller = controllerObject->AddComponent<IntroScreenUIController>();
  controllerObject->AddComponent<GameRedirectSystem>();
  scene.controller = controller;

  TitlePages pages{scene.canvas, *controller, *bindings};
  BuildSplashScreen(pages);
  BuildLoginScreen(pages);
  BuildMainMenuScreen(pages);
  BuildDailyRewardWindow(pages);
  BuildSettingsScreen(pages);
  BuildGuestLoginWindow(pages);
  BuildProfileWindows(pages);
  BuildTitleNewsWindow(pages);
  BuildTitleHelpWindows(pages);
  BuildStoreWindow(pages);
  SocialWindows social = BuildSocialWindows(scene.canvas, *controller);
  (void)social;
  CreateDialogBox(scene.canvas);

  controllerObject->SetActive(true);
  return scene;
}

void RegisterTitleScene(engine::Engine& engine) {
  engine.RegisterScene(std::string(Game::IntroScene), [] { BuildTitleScene(); });
}

}  // namespace bluff
