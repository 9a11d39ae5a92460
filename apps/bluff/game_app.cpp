/*
 * Takes the game from its options to an exit status. RunGameApp resolves settings, starts logging,
 * loads configuration, preferences and texts, hands over the table and network choices, and then
 * runs the boot scene either headless or in a window. Each step uses what the earlier ones set up,
 * so their order matters. A start-up fault is printed and ends the run with status 2; an exception
 * during play is logged as well and still lets the preferences be saved.
 */
#include "game_app.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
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
#include "game/account/backend_manager.h"
#include "game/common/game.h"
#include "game/config/config_error.h"
#include "game/config/game_skin_data.h"
#include "game/config/wheel_config.h"
#include "game/online/online_settings.h"
#include "game/ui/localization.h"
#include "game_scenes.h"
#include "l10n/csv.h"
#include "platform/headless/headless_driver.h"
#ifdef BLUFF_HAVE_SDL
#include "screenshot_tour.h"
#endif

namespace bluff {

namespace {

// Returns the exit status, so a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "bluff: %s\n", message.c_str());
  return 2;
}

// What gets out of play is a fault of the game, not of its start-up: it is named as such and
// goes to the log file as well as to the person who started the game.
int StoppedDuringPlay(const std::string& what) {
  spdlog::critical("stopped by an error during play: {}", what);
  return Fail("stopped by an error during play: " + what);
}

// Runs the boot scene on the fast clock until the title scene is up.
int RunHeadless(const AppOptions& options, const std::filesystem::path& data_dir, bool offline) {
  // The scope objects put the headless services in place for as long as this function runs, and
  // they are declared after the services they point to, so they let go first.
  engine::HeadlessPlatformServices platform_services(
      {.data_dir = data_dir, .force_offline = offline});
  engine::ScopedPlatform platform_scope(&platform_services);
  engine::HeadlessAudio audio;
  engine::ScopedAudioBackend audio_scope(&audio);
  // The engine goes before the services its objects use.
  engine::Engine engine;
  RegisterGameScenes(engine);
  engine::EventSystem events;
  events.Install(engine);
  // Loaded last, once the scenes are registered and the event system is installed.
  engine.LoadSceneNow(kBootScene);

  platform::HeadlessDriver driver(engine);
  driver.SetFastForward(true);
  // A quit request also ends the wait and counts as reached, so a game that quits early is not
  // reported as a failed boot. The limit of 30 is game time, which the fast clock runs through
  // without waiting for it.
  const bool reached = driver.RunUntil(
      [&] { return engine.IsSceneLoaded(std::string(Game::IntroScene)) || engine.quitRequested(); },
      30);
  if (!reached) return Fail("the title scene did not load within 30 s of game time");
  std::printf("bluff: booted headless to %s\n", engine.activeScene()->name().c_str());
  // Extra frames on request after the boot; with frames at 0 the run ends here.
  for (int i = 0; i < options.frames && !engine.quitRequested(); ++i) driver.Step();
  return 0;
}

#ifdef BLUFF_HAVE_SDL
int RunInWindow(const AppOptions& options, const std::filesystem::path& data_dir,
                const std::filesystem::path& assets, bool offline) {
  platform::sdl::WindowOptions window = options.window;
  window.assetsRoot = assets;
  window.platform.data_dir = data_dir;
  window.platform.force_offline = offline;
  // Only the window's own start-up is reported as the window's failure; an exception from the
  // game once it runs is RunGameApp's to report.
  std::optional<platform::sdl::SdlApp> app;
  // The optional lets the window be built inside the try block and live on after it.
  try {
    app.emplace(window);
  } catch (const std::exception& e) {
    return Fail(std::string("cannot open the window: ") + e.what() +
                " (--headless runs without one)");
  }
  // Locals go in reverse order: the engine first, then the event system, then the window they drew
  // on.
  engine::EventSystem events;
  engine::Engine engine;
  RegisterGameScenes(engine);
  engine.LoadSceneNow(kBootScene);
  // A screenshots folder replaces normal play with the tour, whose result becomes the status.
  if (!options.screenshotsDir.empty())
    return RunScreenshotTour(*app, engine, events, options.screenshotsDir);
  return app->Run(engine, events);
}
#endif

}  // namespace

int RunGameApp(const AppOptions& options) {
  const engine::Environment env = engine::ProcessEnvironment();
  engine::Settings settings;
  std::filesystem::path data_dir;
  // Logging needs the data folder, so a failure up to here can only go to stderr.
  try {
    settings = engine::ResolveSettings(env, options.settings);
    data_dir = engine::DataDir(settings, env);
    std::filesystem::create_directories(data_dir);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  engine::InitLogging(data_dir, settings.log_level);
  spdlog::info("data folder {}", data_dir.string());

  // The root found here serves the configuration, the texts and the window alike, so the run stops
  // without it.
  const auto assets = engine::Resources::FindRoot(env, engine::Resources::DefaultStartDirs());
  if (!assets) return Fail("cannot find the assets folder; set BLUFF_ASSETS to it");
  try {
    // Both configurations are loaded before any scene exists, so a bad file ends the run before a
    // window opens.
    GameSkinData::UseResources(ConfigResources(*assets / "config"));
    UseWheelsConfig(LoadWheelsConfig(ConfigResources(*assets / "config")));
    const GameData& data = GameSkinData::currentGameData();
    spdlog::info("configuration loaded: {} (content version {})", data.gameTitle(),
                 data.gameVersion());
  } catch (const ConfigError& e) {
    return Fail(std::string("configuration error: ") + e.what());
  }

  // Loaded and put in scope before the texts, because the language is read from these preferences.
  // The store is declared before its scope and so outlives it.
  engine::PrefsStore prefs = engine::PrefsStore::InDataDir(data_dir);
  prefs.Load();
  engine::ScopedPrefsStore prefs_scope(&prefs);

  try {
    // The stored choice is the language code's member name.
    InitLocalization(*assets / "l10n" / "texts.csv",
                     engine::PlayerPrefs::GetString("defaultSelectedLangCode", "en"));
  } catch (const std::exception& e) {
    return Fail(std::string("localisation error: ") + e.what());
  }

  // Seats and stake may be absent; they are handed on as they are, before the boot scene starts.
  SetTableHandOver(options.seats, options.stake, options.online);
  // Either creating a private table or holding a join code makes the table private. The last
  // argument is true as soon as seats or stake was given, even if only one of them was.
  if (options.privateCreate || !options.privateJoinCode.empty())
    SetPrivateTableHandOver(options.privateCreate, options.privateJoinCode,
                            options.seats.has_value() || options.stake.has_value());
  BackendManager::config.address = settings.backend;
  std::string roomsError;
  // Parsed whether or not this run goes online, so a malformed address stops a headless or offline
  // start too.
  const auto rooms = online::ParseRoomsAddress(settings.rooms, &roomsError);
  if (!rooms) return Fail(roomsError);
  // Written on the same thread that goes on to run the game below.
  online::OnlineSettings::ForThisThread() = *rooms;

  int status = 0;
  // Exceptions become a status here instead of leaving the function, so that the save below is
  // still reached.
  try {
#ifdef BLUFF_HAVE_SDL
    if (options.headless)
      status = RunHeadless(options, data_dir, settings.offline);
    else
      status = RunInWindow(options, data_dir, *assets, settings.offline);
#else
    if (!options.headless) spdlog::warn("built without SDL: running headless");
    // In this build a request for a window is not an error: it gets a warning and the headless
    // run.
    status = RunHeadless(options, data_dir, settings.offline);
#endif
  } catch (const std::exception& e) {
    status = StoppedDuringPlay(e.what());
  } catch (...) {
    status = StoppedDuringPlay("an exception of unknown type");
  }
  // Also reached after an error during play or a window that would not open, but not after the
  // start-up failures above, which return before it.
  prefs.Save();  // the store is saved when the game quits
  return status;
}

}  // namespace bluff
