#include "game/config/config_resources.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "game/config/config_error.h"

namespace bluff {
namespace fs = std::filesystem;

namespace {

std::optional<fs::path> ConfigBelow(const fs::path& start) {
  std::error_code ec;
  fs::path dir = fs::absolute(start, ec);
  if (ec) return std::nullopt;
  for (;; dir = dir.parent_path()) {
    std::error_code probe;  // a folder that is not there is no error here
    if (fs::is_directory(dir / "assets" / "config", probe)) return dir / "assets" / "config";
    if (dir == dir.parent_path()) return std::nullopt;
  }
}

fs::path ExecutableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace

ConfigResources ConfigResources::Locate(const std::optional<std::string>& assets_env,
                                        const std::vector<fs::path>& start_dirs) {
  if (assets_env && !assets_env->empty()) {
    const fs::path dir = fs::path(*assets_env) / "config";
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
      throw ConfigError(dir.string(),
                        "not a folder (BLUFF_ASSETS must name the game's assets folder)");
    return ConfigResources(dir);
  }
  for (const auto& start : start_dirs)
    if (!start.empty())
      if (auto dir = ConfigBelow(start)) return ConfigResources(*dir);
  throw ConfigError("assets/config",
                    "not found next to the program or the working directory, nor in a parent "
                    "folder; set BLUFF_ASSETS to the game's assets folder");
}

ConfigResources ConfigResources::LocateFromProcess() {
  const char* env = std::getenv("BLUFF_ASSETS");
  std::error_code ec;
  return Locate(env ? std::optional<std::string>(env) : std::nullopt,
                {ExecutableDir(), fs::current_path(ec)});
}

std::vector<fs::path> ConfigResources::List(std::string_view folder) const {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(dir_ / folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

fs::path ConfigResources::Resolve(std::string_view relative, const std::string& named_in) const {
  const fs::path path(relative);
  const bool climbs =
      std::any_of(path.begin(), path.end(), [](const fs::path& p) { return p == ".."; });
  if (relative.empty() || path.is_absolute() || climbs)
    throw ConfigError(named_in,
                      "\"" + std::string(relative) + "\" must be a path inside the config folder");
  return dir_ / path;
}

}  // namespace bluff
