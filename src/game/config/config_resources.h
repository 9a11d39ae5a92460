#pragma once
// Where the configuration files live: the "config" folder of the game's assets. The assets folder
// is $BLUFF_ASSETS when set, otherwise the first "assets" folder holding "config" found in the
// executable's folder or the working directory or one of their parents.
//
//   config/game_skins/*.json   GameSkins (the first by file name is used)
//   config/game_data/*.json    GameData, one per skin
//   config/ui_data/*.json      UIData, one per skin
//   config/achievements.json   the achievement catalogue
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bluff {

class ConfigResources {
 public:
  explicit ConfigResources(std::filesystem::path config_dir) : dir_(std::move(config_dir)) {}

  // Finds the folder as described above; ConfigError when there is none. `assets_env` is the
  // value of BLUFF_ASSETS (none: unset).
  static ConfigResources Locate(const std::optional<std::string>& assets_env,
                                const std::vector<std::filesystem::path>& start_dirs);
  static ConfigResources LocateFromProcess();  // the environment, executable and working dir

  // The JSON files of a sub-folder, sorted by name (the load order); none if it does not exist.
  std::vector<std::filesystem::path> List(std::string_view folder) const;
  // A file named relative to the folder. ConfigError if the name is absolute or climbs out
  // with "..", so a configuration can only point inside its own folder.
  std::filesystem::path Resolve(std::string_view relative, const std::string& named_in) const;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace bluff
