/*
 * Finds the config folder and hands out paths below it. Locate settles the folder once and throws
 * ConfigError if there is none, so a ConfigResources it returns starts from a directory that
 * existed at that moment. List and Resolve then build on that stored path.
 */
#include "game/config/config_resources.h"

#include <algorithm>
#include <system_error>

#include "engine/services/environment.h"
#include "engine/services/resources.h"
#include "game/config/config_error.h"

namespace bluff {
namespace fs = std::filesystem;

ConfigResources ConfigResources::Locate(const std::optional<std::string>& assets_env,
                                        const std::vector<fs::path>& start_dirs) {
  engine::Environment env;
  if (assets_env) env["BLUFF_ASSETS"] = *assets_env;
  const auto root = engine::Resources::FindRoot(env, start_dirs);
  // The variable was set, so the message names its value; the general "not found" text below is
  // for a search that had nothing to go on.
  if (!root && engine::Lookup(env, "BLUFF_ASSETS"))
    throw ConfigError(*assets_env,
                      "not a folder (BLUFF_ASSETS must name the game's assets folder)");
  if (!root)
    throw ConfigError("assets/config",
                      "not found next to the program or the working directory, nor in a parent "
                      "folder; set BLUFF_ASSETS to the game's assets folder");
  const fs::path dir = *root / "config";
  std::error_code ec;
  if (!fs::is_directory(dir, ec))
    throw ConfigError(dir.string(),
                      "not a folder (BLUFF_ASSETS must name the game's assets folder)");
  return ConfigResources(dir);
}

ConfigResources ConfigResources::LocateFromProcess() {
  const auto env = engine::ProcessEnvironment();
  return Locate(engine::Lookup(env, "BLUFF_ASSETS"), engine::Resources::DefaultStartDirs());
}

std::vector<fs::path> ConfigResources::List(std::string_view folder) const {
  std::vector<fs::path> files;
  std::error_code ec;
  // A missing folder sets ec in the constructor, so the loop never starts and the list stays
  // empty.
  for (fs::directory_iterator it(dir_ / folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  // Directory iteration has no guaranteed order, and callers take the first file or pair files by
  // position.
  std::sort(files.begin(), files.end());
  return files;
}

fs::path ConfigResources::Resolve(std::string_view relative, const std::string& named_in) const {
  const fs::path path(relative);
  // Whole components are compared: "a/../b.json" is refused, while "a..b.json" passes.
  const bool climbs =
      std::any_of(path.begin(), path.end(), [](const fs::path& p) { return p == ".."; });
  if (relative.empty() || path.is_absolute() || climbs)
    throw ConfigError(named_in,
                      "\"" + std::string(relative) + "\" must be a path inside the config folder");
  return dir_ / path;
}

}  // namespace bluff
