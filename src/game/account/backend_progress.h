#pragma once
// The player's progress on the backend session: leaderboard statistics submitted, the
// achievements document saved as the private player data "achievements", and achievement
// rewards paid into the "CN" wallet by an add whose idempotency key is the reward's key (an
// answer "replayed" means paid before, and counts as paid).
#include <functional>
#include <string>
#include <string_view>

#include "game/account/achievements_handler.h"
#include "game/account/player_statistics.h"
#include "game/account/reward_wallet.h"

namespace bluff {

class BackendManager;

class BackendProgress : public IPlayerStatistics, public IAchievementsStore, public IRewardWallet {
 public:
  static constexpr const char* kAchievementsKey = "achievements";

  explicit BackendProgress(BackendManager& session) : session_(session) {}

  void SubmitStatistic(std::string_view name, int value) override;
  bool CanSave() const override;
  void Save(const std::string& document, std::function<void(bool ok)> done) override;
  void PayOnce(const std::string& key, int coins, std::function<void(bool paid)> done) override;

 private:
  BackendManager& session_;
};

}  // namespace bluff
