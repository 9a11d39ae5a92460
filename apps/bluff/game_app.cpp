#include "game_app.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/services/audio.h"
#include "engine/services/data_paths.h"
#include "engine/services/environment.h"
#include "engine/services/headless_audio.h"
#include "engine/services/headless_platform_services.h"
#include "engine/services/logging.h"
#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "engine/services/resources.h"
#include "engine/ui/event_system.h"
#include "game/common/game.h"
#include "game/common/ui_boot_scene.h"
#include "game/config/config_error.h"
#include "game/config/game_skin_data.h"
#include "game/ui/localization.h"
#include "l10n/csv.h"
#include "platform/headless/headless_driver.h"

namespace bluff {

namespace {

constexpr const char* kBootScene = "BootScene";

int Fail(const std::string& message) {
  std::fprintf(stderr, "bluff: %s\n", message.c_str());
  return 2;
}

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene(kBootScene, [] {
    engine::GameObject::Create("Boot")->AddComponent<UIBootScene>();
  });
  // The title scene's place until it is built: it says where the boot led.
  engine.RegisterScene(std::string(Game::IntroScene), [] {
    engine::GameObject::Create("Intro");
    spdlog::info("title scene reached");
  });
}

// Runs the boot scene on the fast clock until the title scene is up.
int RunHeadless(engine::Engine& engine, const AppOptions& options) {
  platform::HeadlessDriver driver(engine);
  driver.SetFastForward(true);
  const bool reached = driver.RunUntil(
      [&] { return engine.IsSceneLoaded(std::string(Game::IntroScene)) || engine.quitRequested(); },
      30);
  if (options.frames > 0)
    for (int i = 0; i < options.frames && !engine.quitRequested(); ++i) driver.Step();
  if (!reached) return Fail("the title scene did not load within 30 s of game time");
  std::printf("bluff: booted headless to %s\n", engine.activeScene()->name().c_str());
  return 0;
}

}  // namespace

int RunGameApp(const AppOptions& options) {
  const engine::Environment env = engine::ProcessEnvironment();
  engine::Settings settings;
  std::filesystem::path data_dir;
  try {
    settings = engine::ResolveSettings(env, options.settings);
    data_dir = engine::DataDir(settings, env);
    std::filesystem::create_directories(data_dir);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  engine::InitLogging(data_dir, settings.log_level);
  spdlog::info("data folder {}", data_dir.string());

  const auto assets = engine::Resources::FindRoot(env, engine::Resources::DefaultStartDirs());
  if (!assets) return Fail("cannot find the assets folder; set BLUFF_ASSETS to it");
  try {
    GameSkinData::UseResources(ConfigResources(*assets / "config"));
    const GameData& data = GameSkinData::currentGameData();
    spdlog::info("configuration loaded: {} (content version {})", data.gameTitle(),
                 data.gameVersion());
  } catch (const ConfigError& e) {
    return Fail(std::string("configuration error: ") + e.what());
  }

  engine::Engine engine;
  engine::PrefsStore prefs = engine::PrefsStore::InDataDir(data_dir);
  prefs.Load();
  engine::ScopedPrefsStore prefs_scope(&prefs);
  engine::HeadlessPlatformServices platform_services(
      {.data_dir = data_dir, .force_offline = settings.offline});
  engine::ScopedPlatform platform_scope(&platform_services);
  engine::HeadlessAudio audio;
  engine::ScopedAudioBackend audio_scope(&audio);
  engine::EventSystem events;
  events.Install(engine);

  try {
    // The stored choice is the language code's member name.
    InitLocalization(*assets / "l10n" / "texts.csv",
                     engine::PlayerPrefs::GetString("defaultSelectedLangCode", "en"));
  } catch (const std::exception& e) {
    return Fail(std::string("localisation error: ") + e.what());
  }

  if (options.seats) Game::NoOfPlayers = *options.seats;
  if (options.stake) Game::BetAmtForGame = *options.stake;
  if (options.seats || options.stake) Game::PlayWithBots = true;

  RegisterScenes(engine);
  engine.LoadSceneNow(kBootScene);

  const int status = RunHeadless(engine, options);
  prefs.Save();  // the store is saved when the game quits
  return status;
}

}  // namespace bluff
