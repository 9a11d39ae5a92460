#include "game_scenes.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/services/player_prefs.h"
#include "game/account/player_preference.h"
#include "game/common/game.h"
#include "game/common/ui_boot_scene.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_scene_hud.h"
#include "game/table/table_setup.h"
#include "game/ui/sound_manager.h"

namespace bluff {
namespace {

// Stands where the title scene will be: it leads straight on to the table.
class IntroStandIn : public engine::Behaviour {
 protected:
  void Awake() override {
    spdlog::info("title scene reached; opening the table");
    engine().LoadScene(std::string(Game::GameScene), engine::LoadSceneMode::Single);
    engine().LoadScene(kGameSceneHUDName, engine::LoadSceneMode::Additive);
  }
};

}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
  engine.RegisterScene(kBootScene, [] {
    // The process-wide singletons: the stored preferences (first launch sets the defaults),
    // then the sound.
    engine::GameObject::Create("PlayerPreference")->AddComponent<PlayerPreference>();
    CreateSoundManager();
    engine::GameObject::Create("Boot")->AddComponent<UIBootScene>();
  });
  engine.RegisterScene(std::string(Game::IntroScene),
                       [] { engine::GameObject::Create("Intro")->AddComponent<IntroStandIn>(); });
  RegisterGameScene(engine);
  RegisterGameSceneHUD(engine);
  TableSetup::firstSceneName = kBootScene;
}

void SetTableHandOver(std::optional<int> seats, std::optional<int> stake, bool online) {
  if (seats) Game::NoOfPlayers = *seats;
  if (stake) Game::BetAmtForGame = *stake;
  Game::FindOnlineMatch = online;
  Game::PlayWithFriends = false;
  Game::PlayWithBots = !online;  // computer play until the title scene offers the others
  chooseTableInGameScene = !online && !seats && !stake;
}

}  // namespace bluff
