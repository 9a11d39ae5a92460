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

namespace bluff::testing {

class GameSceneTest : public testsupport::EngineTest {
 protected:
  GameSceneTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("bluff_offline_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        prefs_(dir_ / "prefs.json"),
        scoped_(&prefs_) {
    std::filesystem::create_directories(dir_);
    Game::ResetForNewRun();
    events_.Install(engine());
  }
  ~GameSceneTest() override {
    DestroyEngine();
    Game::ResetForNewRun();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Builds the scene and runs its first frame (the balance is loaded).
  void Build(bool fromHandOver = false) {
    game = BuildGameScene(nullptr, fromHandOver);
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
  engine::EventSystem events_;

 private:
  std::filesystem::path dir_;
  engine::PrefsStore prefs_;
  engine::ScopedPrefsStore scoped_;
};

}  // namespace bluff::testing
