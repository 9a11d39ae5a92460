/*
 * Keeps the games played and the experience in PlayerPrefs, reading both as 0 on a thread without
 * a store.
 */
#include "game/ui/match_progress.h"

#include <algorithm>
#include <string>

#include "engine/services/player_prefs.h"
#include "game/common/game.h"

namespace bluff {
namespace {

int Stored(std::string_view key) {
  return engine::PlayerPrefs::store() ? engine::PlayerPrefs::GetInt(key, 0) : 0;
}

}  // namespace

int MatchProgress::GamesPlayed() {
  return Stored(Game::GamesPlayedKey);
}

int MatchProgress::PlayerXP() {
  return Stored(Game::PlayerXPKey);
}

void MatchProgress::CountMatchPlayed() {
  if (!engine::PlayerPrefs::store()) return;
  engine::PlayerPrefs::SetInt(Game::GamesPlayedKey, GamesPlayed() + 1);
  // The floor applies after adding: a stored -250 becomes 0, not -150.
  const int xp = std::max(0, PlayerXP() + kXPPerMatch);
  engine::PlayerPrefs::SetInt(Game::PlayerXPKey, xp);
  // Raised after both values are stored, so a listener that reads them back gets the new ones.
  onPlayerXPModified.Invoke(xp);
}

}  // namespace bluff
