/*
 * Adds one to the stored launch count when the singleton wakes; a duplicate returns before
 * counting.
 */
#include "game/ui/game_manager_ui.h"

#include "engine/services/player_prefs.h"

namespace bluff {

void GameManager_UI::Awake() {
  SingletonTemplate<GameManager_UI>::Awake();
  if (instance() != this) return;
  engine::PlayerPrefs::SetInt(kLaunchCountKey, engine::PlayerPrefs::GetInt(kLaunchCountKey, 0) + 1);
}

}  // namespace bluff
