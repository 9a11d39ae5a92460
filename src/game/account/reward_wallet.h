#pragma once
// Where achievement rewards are paid: a wallet that pays each key once. Paying a key again (a
// retry, or the same reward after the app restarted before its record was saved) changes
// nothing and reports success, so the caller may always pay again when unsure.
//
// The backend's wallet pays through a currency add whose idempotency key is the reward's key;
// on the phone, ProfileRewardWallet keeps the keys it paid in the prefs store, saved in the same
// write as the new balance.
#include <functional>
#include <set>
#include <string>

namespace bluff {

class IRewardWallet {
 public:
  virtual ~IRewardWallet() = default;
  // done(true) once the coins are in the wallet, by this call or an earlier one with the same
  // key; done(false) when the payment did not go through (it may be tried again). `done` may
  // run before PayOnce returns.
  virtual void PayOnce(const std::string& key, int coins, std::function<void(bool paid)> done) = 0;
};

// The profile's wallet on the phone (PlayerProfile::AddCoins), with the keys paid stored under
// kPaidKeysPref.
class ProfileRewardWallet : public IRewardWallet {
 public:
  static constexpr const char* kPaidKeysPref = "rewardsPaid";

  void PayOnce(const std::string& key, int coins, std::function<void(bool paid)> done) override;
  bool Paid(const std::string& key) const;

 private:
  static std::set<std::string> PaidKeys();
};

}  // namespace bluff
