#pragma once
// The game scene with its HUD on the fake clock: the table, the HUD over it, a stored profile in
// a temporary folder, and stand-ins for the scenes the HUD leads to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "game/account/player_preference.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_scene_hud.h"
#include "game/scenes/game_scene_setup.h"
#include "game/ui/dialog_box.h"
#include "support/temp_prefs.h"
#include "support/ui_helpers.h"

namespace bluff::testing {

class HudTest : public testsupport::UiTest {
 protected:
  explicit HudTest(int seats = 4, int stake = 100, bool chooseInScene = false)
      : prefs_("bluff_hud") {
    Game::ResetForNewRun();
    TableSetup::isGameScreen = false;
    Game::PlayWithBots = true;
    Game::NoOfPlayers = seats;
    Game::BetAmtForGame = stake;
    chooseTableInGameScene = chooseInScene;
    engine().RegisterScene(std::string(Game::IntroScene),
                           [] { engine::GameObject::Create("IntroStandIn"); });
    engine().RegisterScene(TableSetup::firstSceneName,
                           [] { engine::GameObject::Create("BootStandIn"); });
    // As the boot scene does: first-launch preferences (sound on, the wallet's first coins).
    engine::GameObject::Create("PlayerPreference")->AddComponent<PlayerPreference>();
    game = BuildGameScene();
    setup = game->GetComponent<TableSetup>();
    hud = BuildGameSceneHUD(game);
  }
  ~HudTest() override {
    DestroyEngine();
    chooseTableInGameScene = false;
  }

  GameSceneUIController& controller() { return *hud.controller; }
  void Back() {
    events().QueueKeyDown(engine::Key::Escape);
    events().QueueKeyUp(engine::Key::Escape);
    Frame();
  }
  void Key(engine::Key key) {
    events().QueueKeyDown(key);
    events().QueueKeyUp(key);
    Frame();
  }
  // Runs until the table's match has been dealt and the table is the current panel.
  void UntilMatchStarts() {
    ASSERT_TRUE(RunUntil([] { return TableSetup::isGameScreen; }, 5));
    Advance(1);  // the pages settle
  }
  bool Shown(const std::string& hudPath) const {
    const engine::GameObject* object = hud.canvas->FindChild(hudPath);
    return object && object->activeInHierarchy();
  }
  bool Loaded(const char* scene) const { return engine_ref().IsSceneLoaded(scene); }

  GameManager* game = nullptr;
  TableSetup* setup = nullptr;  // the scene's way into a table, on the table's object
  GameSceneHUD hud;

 private:
  const engine::Engine& engine_ref() const { return const_cast<HudTest*>(this)->engine(); }
  testsupport::TempPrefs prefs_;  // outlives the engine, which the destructor ends first
};

}  // namespace bluff::testing
