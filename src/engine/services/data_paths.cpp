/*
 * Builds the game's file locations from environment variables: BaseDir picks the base directory
 * and the public functions append the game's own parts. It only composes paths and creates nothing
 * on disk.
 */
#include "engine/services/data_paths.h"

#include "engine/services/settings.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// $<xdg_var> if it is absolute, else $HOME/<home_fallback>.
fs::path BaseDir(const Environment& env, std::string_view xdg_var, const char* home_fallback) {
  if (auto xdg = Lookup(env, xdg_var); xdg && fs::path(*xdg).is_absolute()) return *xdg;
  if (auto home = Lookup(env, "HOME")) return fs::path(*home) / home_fallback;
  throw SettingsError("cannot place the game's files: neither " + std::string(xdg_var) +
                      " nor HOME is set");
}

}  // namespace

fs::path DataRoot(const Environment& env) {
  return BaseDir(env, "XDG_DATA_HOME", ".local/share") / "bluff";
}

fs::path SettingsFilePath(const Environment& env) {
  return BaseDir(env, "XDG_CONFIG_HOME", ".config") / "bluff" / "settings.json";
}

fs::path DataDir(const Settings& settings, const Environment& env) {
  // The override is used whole, without the profile appended, and the environment is not
  // consulted, so this path works even without HOME.
  if (settings.data_dir) return *settings.data_dir;
  return DataRoot(env) / settings.profile;
}

}  // namespace engine
