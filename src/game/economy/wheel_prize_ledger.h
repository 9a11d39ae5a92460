#pragma once
// A wheel's drawn prize, kept in the prefs store from before the spin starts until it is paid,
// so that a prize is paid exactly once whatever happens during the spin: an app closed while the
// wheel turns pays the saved prize at its next start, and a payment retried carries the same
// key, which the backend's wallet counts once.
//
// The record is one JSON text: {"key": "...", "coins": N, "sector": i, "online": bool}. A record
// that is not one (a damaged file) is logged and dropped without paying.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace bluff::wheel {

struct PendingPrize {
  std::string key;  // the payment's idempotency key
  int coins = 0;
  int sector = 0;
  bool online = false;  // drawn into the online wallet (paid by the backend) or the device's
};

class WheelPrizeLedger {
 public:
  // Pays `prize` and calls done(true) once the coins are in, done(false) when it could not (it is
  // tried again later). A payment into a balance on the device must be applied before done(true)
  // returns, so that the balance and the cleared record reach the file in one write.
  using Payer = std::function<void(const PendingPrize& prize, std::function<void(bool)> done)>;

  explicit WheelPrizeLedger(std::string prefKey) : prefKey_(std::move(prefKey)) {}

  std::optional<PendingPrize> Pending() const;
  // Keeps the prize in the store (the caller saves, with the turn's other changes).
  void Record(const PendingPrize& prize) const;
  // Pays the pending prize, if any and none is being paid; once paid the record goes and the
  // store is saved. `paid` hears the prize when this call paid it.
  void PayPending(const Payer& payer, std::function<void(const PendingPrize&)> paid = {});
  bool paying() const { return *paying_; }

 private:
  std::string prefKey_;
  // Shared with the payment in flight, which may answer after the ledger is gone.
  std::shared_ptr<bool> paying_ = std::make_shared<bool>(false);
};

}  // namespace bluff::wheel
