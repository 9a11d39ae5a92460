/*
 * Moves a prize through the prefs store as JSON: Record writes it, Pending reads it back strictly,
 * and PayPending hands it to the payer and clears it after a success. A refused payment leaves the
 * record in place for a later call. One shared flag keeps a ledger to a single payment at a time.
 */
#include "game/economy/wheel_prize_ledger.h"

#include <spdlog/spdlog.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/services/player_prefs.h"

namespace bluff::wheel {
namespace {

constexpr std::size_t kMaxKeyLength = 100;

std::optional<PendingPrize> ReadRecord(const std::string& text) {
  // With exceptions off, text that is not JSON yields a discarded value, which fails the object
  // test below.
  const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  if (!record.is_object() || record.size() != 4) return std::nullopt;
  const auto key = record.find("key");
  const auto coins = record.find("coins");
  const auto sector = record.find("sector");
  const auto online = record.find("online");
  if (key == record.end() || !key->is_string() || coins == record.end() ||
      !coins->is_number_integer() || sector == record.end() || !sector->is_number_integer() ||
      online == record.end() || !online->is_boolean())
    return std::nullopt;
  PendingPrize prize;
  prize.key = key->get<std::string>();
  // Read at 64 bits so that the range test below comes before the narrowing to int.
  const long long amount = coins->get<long long>();
  const long long index = sector->get<long long>();
  if (prize.key.empty() || prize.key.size() > kMaxKeyLength || amount <= 0 ||
      amount > std::numeric_limits<int>::max() || index < 0 || index > 1000)
    return std::nullopt;
  prize.coins = static_cast<int>(amount);
  prize.sector = static_cast<int>(index);
  prize.online = online->get<bool>();
  return prize;
}

std::optional<PendingPrize> PendingUnder(const std::string& prefKey) {
  if (!engine::PlayerPrefs::store() || !engine::PlayerPrefs::HasKey(prefKey)) return std::nullopt;
  auto prize = ReadRecord(engine::PlayerPrefs::GetString(prefKey));
  if (!prize) {
    spdlog::warn("wheel: the stored \"{}\" is not a prize record; dropped unpaid", prefKey);
    // The key goes at once, so later reads find nothing and do not warn again.
    engine::PlayerPrefs::DeleteKey(prefKey);
  }
  return prize;
}

}  // namespace

std::optional<PendingPrize> WheelPrizeLedger::Pending() const {
  return PendingUnder(prefKey_);
}

void WheelPrizeLedger::Record(const PendingPrize& prize) const {
  const nlohmann::json record = {{"key", prize.key},
                                 {"coins", prize.coins},
                                 {"sector", prize.sector},
                                 {"online", prize.online}};
  engine::PlayerPrefs::SetString(prefKey_, record.dump());
}

void WheelPrizeLedger::PayPending(const Payer& payer,
                                  std::function<void(const PendingPrize&)> paid) {
  // The flag belongs to this ledger and its copies; a second ledger built on the same key has its
  // own.
  if (*paying_ || !payer) return;
  const std::optional<PendingPrize> prize = Pending();
  if (!prize) return;
  *paying_ = true;
  // The flag is raised before the payer runs because the payer may answer at once. The callback
  // holds it weakly and carries its own copies of the key and prize, so it never touches the
  // ledger itself.
  std::weak_ptr<bool> flag = paying_;
  payer(*prize, [flag, prefKey = prefKey_, prize = *prize, paid = std::move(paid)](bool ok) {
    if (auto paying = flag.lock()) *paying = false;
    // The flag is already down here, so a failed payment can be retried with the same record and
    // key.
    if (!ok || !engine::PlayerPrefs::store()) return;
    // Another turn's record may have replaced this one meanwhile; only this one is cleared.
    if (const auto now = PendingUnder(prefKey); now && now->key == prize.key)
      engine::PlayerPrefs::DeleteKey(prefKey);
    // One save covers the removed record and whatever else changed in the prefs, such as a balance
    // the payer applied.
    if (!engine::PlayerPrefs::Save())
      spdlog::warn("wheel: prize {} paid, but the prefs did not save", prize.key);
    // Runs last, with the flag down and the record cleared, so the listener may start another
    // payment.
    if (paid) paid(prize);
  });
}

}  // namespace bluff::wheel
