#pragma once
// Finds the game's skins on first use and keeps them for the rest of the run. The configuration
// is read-only, so the one copy is shared by every thread.
//
// Finding them: take the first file of config/game_skins/. When it lists no skins, make one skin
// per file of config/game_data/ (in file-name order) and give the k-th skin the k-th file of
// config/ui_data/, for as many as both folders have.
#include <memory>

#include "game/config/config_resources.h"
#include "game/config/game_skins.h"

namespace bluff {

class GameSkinData {
 public:
  GameSkinData() = delete;

  // The cached skins, found in the process's assets on first use. Throws ConfigError (the app
  // shows it and stops: it cannot run without its configuration).
  static const GameSkins& gameSkin();
  // The shorthand every reader uses.
  static const GameData& currentGameData() { return gameSkin().currentGameData(); }

  // The finding algorithm on a given folder, without the cache.
  static GameSkins Find(const ConfigResources& resources);
  // Uses `resources` from now on and drops what was cached (start-up with a chosen folder;
  // tests).
  static void UseResources(const ConfigResources& resources);
  static void ResetCache();
};

}  // namespace bluff
