#pragma once
// The online coin wallet: the balance of the backend's virtual currency "CN" as this run knows
// it. Each change is applied here at once (never below 0), announced, and sent to the backend as
// the change actually applied, with an idempotency key of its own; the answer is not waited for.
// The backend's balance is authoritative and replaces this one at the next login.
#include <functional>

#include "backend/api/types.h"
#include "engine/core/event.h"

namespace bluff {

class Currency {
 public:
  // Queues one change with the backend: an add (true) or a subtract of request.amount > 0.
  using ChangeSender =
      std::function<void(bool add, const backend::api::CurrencyChangeRequest& request)>;

  // (previous, current) on every change of the online balance, its creation included.
  static inline thread_local engine::Event<void(int, int)> OnPlayerCoinsUpdatedEvent;

  // Starts at `initial` (0 when negative) and announces (0, balance).
  explicit Currency(int initial, ChangeSender sender = {});

  int totalCoins() const { return _totalCoins; }
  // Both return the new total. A negative amount works the other way; the backend is sent the
  // change that was applied, so a payment larger than the balance takes only what there was.
  int AddCoins(int amount);
  int SubtractCoins(int amount);
  // Takes the balance the backend reported (after a change it made itself, such as a keyed
  // reward) and announces the move; nothing is sent.
  void Adopt(int balance);

 private:
  int Change(long long delta);

  int _totalCoins = 0;
  ChangeSender sender_;
  // Reused for every change; the client library copies what is sent when the call is made.
  backend::api::CurrencyChangeRequest addRequest_;
  backend::api::CurrencyChangeRequest subtractRequest_;
};

}  // namespace bluff
