#include "game/table/table_network.h"

#include "engine/services/player_prefs.h"
#include "game/account/player_profile.h"

namespace bluff {

void ITableHost::AddToWallet(int coins) {
  if (engine::PlayerPrefs::store()) PlayerProfile::AddCoins(coins);
}

void ITableHost::TakeFromWallet(int coins) {
  if (engine::PlayerPrefs::store()) PlayerProfile::SubtractCoins(coins);
}

}  // namespace bluff
