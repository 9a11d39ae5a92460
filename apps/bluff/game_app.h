#pragma once
// Puts the game together: settings, data folder, logs, configuration, the engine and its services,
// the scenes; then runs it in a window or headless.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/services/settings.h"
#ifdef BLUFF_HAVE_SDL
#include "platform/sdl/sdl_app.h"
#endif

namespace bluff {

struct AppOptions {
  engine::SettingsOverrides settings;
  bool headless = false;
  std::optional<int> seats;  // open an offline table with this many seats at once
  std::optional<int> stake;
  bool online = false;          // a random online table instead of the computer's
  bool privateCreate = false;   // open a private table
  std::string privateJoinCode;  // join the private table of this code
  int frames = 0;               // headless: frames to run after the boot (0: none)
  // A scripted tour of the game that saves its screenshots into this folder.
  std::filesystem::path screenshotsDir;
#ifdef BLUFF_HAVE_SDL
  platform::sdl::WindowOptions window;
#endif
};

// Returns the process exit status; errors are printed for the person who started the game.
int RunGameApp(const AppOptions& options);

}  // namespace bluff
