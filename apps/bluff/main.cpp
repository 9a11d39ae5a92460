// bluff: the game.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "game_app.h"
#ifdef BLUFF_HAVE_SDL
#include "platform/sdl/window_flags.h"
#endif

// Exit statuses: the parser's own when parsing ends the run, 2 for a malformed --private, and
// otherwise whatever RunGameApp returns.
int main(int argc, char** argv) {
  bluff::AppOptions options;
  CLI::App app{"Bluff, a card game of bluffing for two to four seats."};
  app.set_version_flag("--version", "0.1.0");

  // These are plain strings because empty serves as "not given": only non-empty ones are copied
  // into the overrides below. An option passed with an empty value therefore counts as absent.
  std::string profile, rooms, backend, log_level, data_dir;
  bool offline = false;
  app.add_flag("--headless", options.headless, "Run without a window: boot, then exit");
  app.add_option("--profile", profile,
                 "Local profile: its own data folder and device id (env BLUFF_PROFILE)");
  app.add_option("--data-dir", data_dir,
                 "Data folder, replacing the profile's (env BLUFF_DATA_DIR)");
  app.add_option("--rooms", rooms, "Room service address host:port (env BLUFF_ROOMS)");
  app.add_option("--backend", backend, "Backend base address (env BLUFF_BACKEND)");
  app.add_flag("--offline", offline, "Never use the network (env BLUFF_OFFLINE)");
  app.add_option("--log-level", log_level,
                 "trace, debug, info, warn, error, critical or off (env BLUFF_LOG_LEVEL)");
  app.add_option("--seats", options.seats,
                 "Open an offline table with this many seats against the computer")
      ->check(CLI::Range(2, 4));
  app.add_option("--stake", options.stake, "Coin stake of that table")->check(CLI::PositiveNumber);
  app.add_flag("--online", options.online,
               "Go straight to a random online table of --seats seats (default 2) through the "
               "room service (--rooms)");
  // The option takes one or two words, so the parser accepts both forms; which word goes with
  // which count is checked after parsing.
  std::vector<std::string> privateTable;
  app.add_option("--private", privateTable,
                 "A table for friends: 'create' opens one and shows its code, 'join CODE' joins "
                 "one by its code (through --rooms)")
      ->expected(1, 2);
#ifdef BLUFF_HAVE_SDL
  platform::sdl::AddWindowFlags(app, options.window);
  app.add_option("--screenshots", options.screenshotsDir,
                 "Play a scripted tour of the game and save its screenshots into this folder "
                 "(with SDL_VIDEODRIVER=offscreen it needs no display)");
#else
  app.add_option("--frames", options.frames, "Headless: frames to run after the boot")
      ->check(CLI::NonNegativeNumber);
#endif
  // The macro returns from main on a parse error, and also for --help and --version, so nothing
  // below runs in those cases.
  CLI11_PARSE(app, argc, argv);
  if (!privateTable.empty()) {
    // Word and count are tested together: "create 4821" and a bare "join" are both refused, as is
    // any other first word.
    const bool create = privateTable[0] == "create" && privateTable.size() == 1;
    const bool join = privateTable[0] == "join" && privateTable.size() == 2;
    if (!create && !join) {
      std::fprintf(stderr, "--private: 'create' or 'join CODE'\n");
      return 2;
    }
    // The code is handed on exactly as typed. For "create" it stays empty, and privateCreate tells
    // the two forms apart.
    options.privateJoinCode = join ? privateTable[1] : "";
    options.privateCreate = create;
  }

  if (!profile.empty()) options.settings.profile = profile;
  if (!data_dir.empty()) options.settings.data_dir = data_dir;
  if (!rooms.empty()) options.settings.rooms = rooms;
  if (!backend.empty()) options.settings.backend = backend;
  // The flag can only switch offline on; without it the override is left untouched rather than set
  // to false.
  if (offline) options.settings.offline = true;
  if (!log_level.empty()) options.settings.log_level = log_level;
#ifdef BLUFF_HAVE_SDL
  // This build has no --frames option, so the count comes from the window flags' frame limit. It
  // must be copied after parsing, which is what fills that limit.
  options.frames = static_cast<int>(options.window.frameLimit);
#endif
  return bluff::RunGameApp(options);
}
