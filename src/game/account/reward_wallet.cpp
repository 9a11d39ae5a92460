#include "game/account/reward_wallet.h"

#include <spdlog/spdlog.h>

#include <sstream>

#include "engine/services/player_prefs.h"
#include "game/account/player_profile.h"

namespace bluff {

// One key per line; keys never hold a line break (they are made from configuration ids).
std::set<std::string> ProfileRewardWallet::PaidKeys() {
  std::set<std::string> keys;
  std::istringstream lines(engine::PlayerPrefs::GetString(kPaidKeysPref));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) keys.insert(line);
  return keys;
}

bool ProfileRewardWallet::Paid(const std::string& key) const {
  return engine::PlayerPrefs::store() && PaidKeys().count(key) > 0;
}

void ProfileRewardWallet::PayOnce(const std::string& key, int coins,
                                  std::function<void(bool paid)> done) {
  if (!engine::PlayerPrefs::store() || key.empty() || key.find('\n') != std::string::npos) {
    if (done) done(false);
    return;
  }
  if (!Paid(key)) {
    PlayerProfile::AddCoins(coins);
    std::string keys = engine::PlayerPrefs::GetString(kPaidKeysPref);
    engine::PlayerPrefs::SetString(kPaidKeysPref, keys + key + "\n");
    // The balance and the key go to the file in one atomic write.
    if (!engine::PlayerPrefs::Save())
      spdlog::warn("reward {} paid, but the prefs did not save", key);
  }
  if (done) done(true);
}

}  // namespace bluff
