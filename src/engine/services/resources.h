#pragma once
// Resources by path relative to the assets root, e.g. "FX/ButtonTap" finds FX/ButtonTap.wav.
// A path is tried as given, then with each extension of the list in order. Paths are relative,
// '/'-separated and may not contain "..", and a symbolic link that leads out of the root is
// not followed, so nothing outside the root can be reached.
// In-memory text resources can be registered (they win over files); lookups are thread-safe.
#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/environment.h"

namespace engine {

class Resources {
 public:
  static const std::vector<std::string>& DefaultExtensions();

  explicit Resources(std::filesystem::path root,
                     std::vector<std::string> extensions = DefaultExtensions());

  // The assets root: $BLUFF_ASSETS if set, else the first folder named "assets" that holds a
  // "config" folder, looking in each start folder and then its parents (the executable's folder
  // first, then the working directory). Nothing if none is found.
  static std::optional<std::filesystem::path> FindRoot(
      const Environment& env, const std::vector<std::filesystem::path>& start_dirs);
  // The folders FindRoot normally starts from: the executable's and the working directory.
  static std::vector<std::filesystem::path> DefaultStartDirs();

  // Whether `path` is an acceptable resource path (relative, no "..", no empty name).
  static bool IsValidPath(std::string_view path);

  // The file a path names, or nothing if the path is invalid or no file matches.
  std::optional<std::filesystem::path> Resolve(std::string_view path) const;
  bool Exists(std::string_view path) const;
  std::optional<std::string> LoadText(std::string_view path) const;
  std::optional<std::vector<std::byte>> LoadBytes(std::string_view path) const;

  // A text resource held in memory under `path` (taken as given, without extension lookup).
  // Throws std::invalid_argument for an invalid path.
  void RegisterText(std::string path, std::string text);

  const std::filesystem::path& root() const { return root_; }

 private:
  std::optional<std::string> Registered(std::string_view path) const;

  std::filesystem::path root_;
  std::vector<std::string> extensions_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> registered_;
};

}  // namespace engine
