/*
 * Turns slash-separated resource names into text or bytes, looking first in a mutex-guarded map of
 * registered texts and then on disk under one root. LoadBytes goes through LoadText, which asks
 * Registered and then Resolve, so both loaders follow the same precedence. Resolve checks the
 * spelling of a name before it touches the disk, and checks where the match really lies
 * afterwards. The lock covers just the map, because the root and the extension list are not
 * changed after construction.
 */
#include "engine/services/resources.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "engine/services/file_util.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Whether `file`, with symbolic links followed, still lies inside `root`.
bool StaysInside(const fs::path& root, const fs::path& file) {
  // canonical() fails on a path that does not exist, and a failure on either side counts as
  // outside.
  std::error_code ec;
  const fs::path real_root = fs::canonical(root, ec);
  if (ec) return false;
  const fs::path real_file = fs::canonical(file, ec);
  if (ec) return false;
  // Compares whole path components, not characters: with root /g/assets, the file
  // /g/assets-old/a.png differs at "assets-old" and is refused.
  auto [root_end, file_it] =
      std::mismatch(real_root.begin(), real_root.end(), real_file.begin(), real_file.end());
  return root_end == real_root.end();
}

}  // namespace

const std::vector<std::string>& Resources::DefaultExtensions() {
  static const std::vector<std::string> extensions = {".json", ".txt", ".png", ".jpg",
                                                      ".wav",  ".ogg", ".ttf"};
  return extensions;
}

Resources::Resources(fs::path root, std::vector<std::string> extensions)
    : root_(std::move(root)), extensions_(std::move(extensions)) {}

std::optional<fs::path> Resources::FindRoot(const Environment& env,
                                            const std::vector<fs::path>& start_dirs) {
  // A variable that is set but wrong ends the search, so a typo does not silently pick up some
  // other assets folder.
  if (auto explicit_root = Lookup(env, "BLUFF_ASSETS")) {
    std::error_code ec;
    if (fs::is_directory(*explicit_root, ec)) return fs::path(*explicit_root);
    spdlog::error("BLUFF_ASSETS={} is not a folder", *explicit_root);
    return std::nullopt;
  }
  for (const fs::path& start : start_dirs) {
    std::error_code ec;
    fs::path dir = fs::weakly_canonical(start, ec);
    if (ec) continue;
    while (true) {
      if (fs::is_directory(dir / "assets" / "config", ec)) return dir / "assets";
      // The top directory is its own parent, which ends the climb.
      if (dir == dir.parent_path()) break;
      dir = dir.parent_path();
    }
  }
  return std::nullopt;
}

std::vector<fs::path> Resources::DefaultStartDirs() {
  std::vector<fs::path> dirs;
  std::error_code ec;
  if (auto exe = fs::read_symlink("/proc/self/exe", ec); !ec) dirs.push_back(exe.parent_path());
  if (auto cwd = fs::current_path(ec); !ec) dirs.push_back(cwd);
  return dirs;
}

bool Resources::IsValidPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos ||
      path.find('\\') != std::string_view::npos)
    return false;
  size_t start = 0;
  // The <= lets a trailing slash yield one last empty part: "FX/" gives "FX", then "" at start 3,
  // and is refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<fs::path> Resources::Resolve(std::string_view path) const {
  if (!IsValidPath(path)) {
    spdlog::warn("resources: refused path '{}'", path);
    return std::nullopt;
  }
  const fs::path base = root_ / fs::path(std::string(path));
  // A candidate refused here does not end the lookup; the next extension is still tried.
  auto accept = [&](const fs::path& candidate) {
    std::error_code ec;
    if (!fs::is_regular_file(candidate, ec)) return false;
    if (StaysInside(root_, candidate)) return true;
    spdlog::warn("resources: '{}' leads outside the assets root", path);
    return false;
  };
  if (accept(base)) return base;
  for (const std::string& extension : extensions_) {
    // Appends to the full name instead of replacing a suffix, so "a.b" is tried as "a.b.json".
    fs::path candidate = base;
    candidate += extension;
    if (accept(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::Registered(std::string_view path) const {
  // The text is copied out under the lock, so a later RegisterText on another thread cannot change
  // what the caller holds.
  std::lock_guard lock(mutex_);
  auto it = registered_.find(path);
  if (it == registered_.end()) return std::nullopt;
  return it->second;
}

bool Resources::Exists(std::string_view path) const {
  return Registered(path).has_value() || Resolve(path).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  if (auto text = Registered(path)) return text;
  auto file = Resolve(path);
  if (!file) return std::nullopt;
  std::string problem;
  auto text = ReadWholeFile(*file, &problem);
  if (!text) spdlog::warn("resources: {}", problem);
  return text;
}

std::optional<std::vector<std::byte>> Resources::LoadBytes(std::string_view path) const {
  auto text = LoadText(path);
  if (!text) return std::nullopt;
  const auto* first = reinterpret_cast<const std::byte*>(text->data());
  return std::vector<std::byte>(first, first + text->size());
}

void Resources::RegisterText(std::string path, std::string text) {
  // Checked before the lock and the move, while `path` is still intact for the message.
  if (!IsValidPath(path)) throw std::invalid_argument("invalid resource path '" + path + "'");
  std::lock_guard lock(mutex_);
  registered_.insert_or_assign(std::move(path), std::move(text));
}

}  // namespace engine
