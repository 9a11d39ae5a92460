#pragma once
// The app's settings, resolved from four layers, each overriding the one before:
//   defaults < settings file < environment (BLUFF_*) < explicit overrides (command-line flags).
//
// The settings file is a JSON object with any of the keys
//   "rooms", "backend", "offline" (boolean), "profile", "log_level", "data_dir".
// A malformed file or a bad value anywhere is a SettingsError whose text names the source (file,
// variable or flag) and the problem; the app decides whether to stop.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/services/environment.h"

namespace engine {

struct Settings {
  std::string rooms = "127.0.0.1:5055";           // room service, host:port
  std::string backend = "http://127.0.0.1:8088";  // backend base URL
  bool offline = false;                           // forces "not reachable": no network use
  std::string profile = "default";                // names the data dir under the data root
  std::string log_level = "info";                 // trace, debug, info, warn, error, critical, off
  std::optional<std::filesystem::path> data_dir;  // replaces <data root>/<profile> when set
};

// Values given explicitly, e.g. from command-line flags; unset members leave the layers below.
struct SettingsOverrides {
  std::optional<std::string> rooms;
  std::optional<std::string> backend;
  std::optional<bool> offline;
  std::optional<std::string> profile;
  std::optional<std::string> log_level;
  std::optional<std::filesystem::path> data_dir;
};

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// All four layers; the settings file is found through the environment (data_paths.h).
Settings ResolveSettings(const Environment& env, const SettingsOverrides& overrides = {});

// The layers one at a time. A missing settings file changes nothing.
void ApplySettingsFile(Settings& settings, const std::filesystem::path& file);
void ApplyEnvironment(Settings& settings, const Environment& env);
void ApplyOverrides(Settings& settings, const SettingsOverrides& overrides);

}  // namespace engine
