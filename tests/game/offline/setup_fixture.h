#pragma once
// The whole game scene (table, set-up panels, computer player) on the fake clock, with a prefs
// store in a temporary folder and taps through the event system.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "engine/ui/event_system.h"
#include "game/common/game.h"
#include "game/scenes/game_scene_setup.h"
#include "support/engine_fixture.h"
#include "support/temp_prefs.h"

namespace bluff::testing {

class GameSceneTest : public testsupport::EngineTest {
 protected:
  GameSceneTest() : prefs_("bluff_offline") {
    Game::ResetForNewRun();
    events_.Install(engine());
  }
  ~GameSceneTest() override {
    DestroyEngine();
    Game::ResetForNewRun();
  }

  // Builds the scene and runs its first frame (the balance is loaded).
  void Build(bool fromHandOver = false) {
    game = BuildGameScene(nullptr, fromHandOver);
    setup = game->GetComponent<TableSetup>();
    Frame();
  }

  bool Tap(engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    const engine::Vec2 point = object->transform().WorldRect().Center();
    engine::GameObject* hit = events_.Raycast(point);
    while (hit && !hit->GetComponent<engine::Button>()) hit = hit->parent();
    const bool reached = hit == object;
    events_.QueueTap(point, 1);
    Frame();
    return reached;
  }
  engine::GameObject* Find(const std::string& path) const {
    engine::GameObject* found = game->gameObject()->FindChild(path);
    EXPECT_NE(found, nullptr) << path;
    return found;
  }
  static bool Shown(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
  }

  GameManager* game = nullptr;
  TableSetup* setup = nullptr;  // the scene's way into a table, on the table's object
  engine::EventSystem events_;

 private:
  testsupport::TempPrefs prefs_;  // outlives the engine, which the destructor ends first
};

}  // namespace bluff::testing
