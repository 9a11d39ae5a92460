#include "game_instance.h"

#include "engine/core/game_object.h"
#include "game/account/player_preference.h"
#include "game/common/game.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_scene_hud.h"
#include "game/table/game_manager.h"
#include "game/ui/localization.h"
#include "game/ui/sound_manager.h"

namespace bluff::sim {

std::filesystem::path GameInstance::Made(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  return folder;
}

GameInstance::GameInstance(const InstanceConfig& config)
    : platform_({.data_dir = Made(config.dataDir)}),
      platformScope_(&platform_),
      audioScope_(&audio_),
      prefs_(engine::PrefsStore::InDataDir(config.dataDir)),
      prefsScope_(&prefs_),
      engine_(config.seed) {
  prefs_.Load();
  Game::ResetForNewRun();
  if (config.texts)
    InitLocalization(*config.texts,
                     engine::PlayerPrefs::GetString("defaultSelectedLangCode", "en"));
  events_.Install(engine_);
  // The boot scene's process-wide singletons: the stored preferences (a first launch sets the
  // starting balance) and the sound.
  engine::GameObject::Create("PlayerPreference")->AddComponent<PlayerPreference>();
  CreateSoundManager();
  RegisterGameScene(engine_);
  RegisterGameSceneHUD(engine_);
}

GameInstance::~GameInstance() = default;

GameManager* GameInstance::LoadGameScene() {
  engine_.LoadSceneNow(kGameSceneName);
  engine_.LoadSceneNow(kGameSceneHUDName, engine::LoadSceneMode::Additive);
  return engine_.FindObjectOfType<GameManager>();
}

void GameInstance::Frame(float dt) {
  engine_.Frame(dt);
  // Nothing listens to a bot: what it would have heard is not kept.
  audio_.ClearEffects();
}

}  // namespace bluff::sim
