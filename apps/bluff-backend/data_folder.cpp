/*
 * Picks the default data folder from the environment and prepares it for the SQLite file.
 */
#include "data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace backend::app {

std::string DefaultDataFolder() {
  // A variable that is set but empty counts as unset; otherwise the path would start at "/".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::string(xdg) + "/bluff-backend";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.local/share/bluff-backend";
  }
  return "bluff-backend-data";
}

std::string DefaultDatabase(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    throw std::runtime_error("cannot make the data folder " + folder + ": " + error.message());
  // Applied to an existing folder too, replacing its mode.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  return (fs::path(folder) / "backend.sqlite3").string();
}

}  // namespace backend::app
