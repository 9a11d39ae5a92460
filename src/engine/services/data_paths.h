#pragma once
// Where the game keeps its files, following the XDG base directories:
//   data dir       $XDG_DATA_HOME/bluff/<profile>/   (else $HOME/.local/share/bluff/<profile>/)
//   settings file  $XDG_CONFIG_HOME/bluff/settings.json  (else $HOME/.config/bluff/settings.json)
// Relative XDG values are ignored, as the XDG rules ask. With neither an XDG variable nor HOME
// the paths cannot be known and SettingsError is thrown.
#include <filesystem>
#include <string_view>

#include "engine/services/environment.h"

namespace engine {

struct Settings;

std::filesystem::path DataRoot(const Environment& env);
std::filesystem::path SettingsFilePath(const Environment& env);
// The settings' data dir override if there is one, else <data root>/<profile>.
std::filesystem::path DataDir(const Settings& settings, const Environment& env);

}  // namespace engine
