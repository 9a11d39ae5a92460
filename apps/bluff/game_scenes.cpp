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
#include "game/scenes/title_scene.h"
#include "game/table/table_setup.h"
#include "game/ui/game_manager_ui.h"
#include "game/ui/sound_manager.h"

namespace bluff {
namespace {

// Set by the command line's table flags: the first visit of the title scene goes straight on.
thread_local bool shortcutPastTitle = false;

void OpenTable() {
  spdlog::info("table chosen on the command line; opening it");
  if (AdsManager* ads = AdsManager::instance()) ads->Init(true);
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
    engine::GameObject::Create("GameManager_UI")->AddComponent<GameManager_UI>();
    engine::GameObject::Create("Boot")->AddComponent<UIBootScene>();
  });
  engine.RegisterScene(std::string(Game::IntroScene), [] {
    if (shortcutPastTitle) {
      // The command line chose the table: log in as the title scene would, then open it.
      shortcutPastTitle = false;
      engine::GameObject::Create("Intro")->AddComponent<BootLogin>(OpenTable);
    } else {
      BuildTitleScene();
    }
  });
  RegisterGameScene(engine);
  RegisterGameSceneHUD(engine);
  TableSetup::firstSceneName = std::string(Game::IntroScene);
}

void SetTableHandOver(std::optional<int> seats, std::optional<int> stake, bool online) {
  shortcutPastTitle = seats || stake || online;
  if (!shortcutPastTitle) return;  // the title scene's table choice
  if (seats) Game::NoOfPlayers = *seats;
  if (stake) Game::BetAmtForGame = *stake;
  Game::FindOnlineMatch = online;
  Game::PlayWithFriends = false;
  Game::PlayWithBots = !online;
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
