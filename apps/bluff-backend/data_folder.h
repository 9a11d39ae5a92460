#pragma once
// Where bluff-backend keeps its SQLite database when --database does not say:
// $XDG_DATA_HOME/bluff-backend/ (normally ~/.local/share/bluff-backend/), beside the game's
// $XDG_DATA_HOME/bluff/.

#include <string>

namespace backend::app {

std::string DefaultDataFolder();
// The database file in `folder`, which is made (owner only) when missing.
std::string DefaultDatabase(const std::string& folder);

}  // namespace backend::app
