/*
 * Gives table hosts their default wallet, which does nothing without a preferences store, and
 * hands out one shared default network, computer player and host, each built on first use.
 */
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

ITableNetwork& NoTableNetwork() {
  static ITableNetwork none;
  return none;
}

ITableAI& NoTableAI() {
  static ITableAI none;
  return none;
}

ITableHost& DefaultTableHost() {
  static ITableHost plain;
  return plain;
}

}  // namespace bluff
