#include "game_scenes.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/services/player_prefs.h"
#include "game/account/backend_manager.h"
#include "game/account/boot_login.h"
#include "game/account/player_preference.h"
#include "game/common/game.h"
#include "game/common/ui_boot_scene.h"
#include "game/config/achievement.h"
#include "game/config/config_resources.h"
#include "game/economy/ads_manager.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_scene_hud.h"
#include "game/social/backend_social_sources.h"
#include "game/table/table_setup.h"
#include "game/ui/sound_manager.h"

namespace bluff {
namespace {

// Stands where the title scene will be: it logs in as a guest when the backend can be reached,
// then leads on to the table.
void OpenTable() {
  spdlog::info("title scene reached; opening the table");
  if (AdsManager* ads = AdsManager::instance()) ads->Init(true);  // as the main menu will
  engine::Engine* engine = engine::Engine::Current();
  engine->LoadScene(std::string(Game::GameScene), engine::LoadSceneMode::Single);
  engine->LoadScene(kGameSceneHUDName, engine::LoadSceneMode::Additive);
}

}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
  engine.RegisterScene(kBootScene, [] {
    // The process-wide singletons: the stored preferences (first launch sets the defaults),
    // the sound and the adverts.
    engine::GameObject::Create("PlayerPreference")->AddComponent<PlayerPreference>();
    try {
      BackendManager::config.achievements = LoadAchievements(ConfigResources::LocateFromProcess());
    } catch (const std::exception& e) {
      spdlog::error("achievements catalogue: {}; no achievements counted", e.what());
    }
    auto* backend = engine::GameObject::Create("BackendManager");
    backend->AddComponent<BackendManager>();
    backend->AddComponent<BackendSocialSources>();
    CreateSoundManager();
    CreateAdsManager();
    engine::GameObject::Create("Boot")->AddComponent<UIBootScene>();
  });
  engine.RegisterScene(std::string(Game::IntroScene), [] {
    engine::GameObject::Create("Intro")->AddComponent<BootLogin>(OpenTable);
  });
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

void SetPrivateTableHandOver(bool create, const std::string& joinCode, bool tableChosen) {
  Game::FindOnlineMatch = false;
  Game::PlayWithBots = false;  // neither: the game scene's entry goes to the private table
  chooseTableInGameScene = false;
  TableSetup::privateEntry =
      create ? TableSetup::PrivateEntry::Create : TableSetup::PrivateEntry::Join;
  TableSetup::privateEntryCode = joinCode;
  TableSetup::privateEntryTableChosen = create && tableChosen;
}

}  // namespace bluff
