/*
 * Picks the skin in use by clamping the index on each read rather than at construction, because
 * the skin list is still empty when the constructor runs.
 */
#include "game/config/game_skins.h"

#include <stdexcept>

#include "game/common/game.h"
#include "game/config/config_error.h"

namespace bluff {

GameSkins::GameSkins(int skin_index) : _skinIndex(skin_index) {
  if (skin_index < 0) throw std::invalid_argument("the skin index must not be negative");
}

int GameSkins::currentSkinIndex() const {
  return Game::useGameSkinCleaner ? 0 : _skinIndex;
}

const GameSkin& GameSkins::currentSkin() const {
  if (skins.empty()) throw ConfigError("game skins", "no skin is configured");
  // With three skins, index 7 gives skins[2].
  const auto last = skins.size() - 1;
  const auto index = static_cast<std::size_t>(currentSkinIndex());
  return skins[index < last ? index : last];
}

}  // namespace bluff
