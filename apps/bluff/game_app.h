#pragma once
// Puts the game together: settings, data folder, logs, configuration, the engine and its services,
// the scenes; then runs it in a window or headless.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/services/settings.h"

namespace bluff {

struct AppOptions {
  engine::SettingsOverrides settings;
  bool headless = false;
  std::optional<int> seats;  // open an offline table at once
  std::optional<int> stake;
  int frames = 0;            // stop after this many frames (0: run until quit)
  std::string screenshot;    // with frames: a PNG of the last frame
  bool fullscreen = false;
  bool software_renderer = false;
};

// Returns the process exit status; errors are printed for the person who started the game.
int RunGameApp(const AppOptions& options);

}  // namespace bluff
