#include "game/account/player_profile.h"

#include "engine/services/player_prefs.h"

namespace bluff {

int PlayerProfile::GetCoins() {
  return engine::PlayerPrefs::GetInt(kCoinsKey, 0);
}

void PlayerProfile::SetCoins(int coins) {
  engine::PlayerPrefs::SetInt(kCoinsKey, coins);
}

}  // namespace bluff
