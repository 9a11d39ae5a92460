/*
 * Keeps a coin balance between 0 and the int maximum: additions and subtractions meet in one
 * signed change that announces the move and then sends it, while an adopted balance is only
 * announced.
 */
#include "game/economy/currency.h"

#include <algorithm>
#include <limits>

#include "backend/client/idempotency_key.h"

namespace bluff {

Currency::Currency(int initial, ChangeSender sender)
    : _totalCoins(std::max(0, initial)), sender_(std::move(sender)) {
  OnPlayerCoinsUpdatedEvent.Invoke(0, _totalCoins);
}

int Currency::AddCoins(int amount) {
  return Change(amount);
}

int Currency::SubtractCoins(int amount) {
  // Widened first, because negating the lowest int would overflow.
  return Change(-static_cast<long long>(amount));
}

void Currency::Adopt(int balance) {
  const int previous = _totalCoins;
  _totalCoins = std::max(0, balance);
  OnPlayerCoinsUpdatedEvent.Invoke(previous, _totalCoins);
}

int Currency::Change(long long delta) {
  const int previous = _totalCoins;
  const long long wanted = static_cast<long long>(previous) + delta;
  _totalCoins = static_cast<int>(std::clamp<long long>(wanted, 0, std::numeric_limits<int>::max()));
  OnPlayerCoinsUpdatedEvent.Invoke(previous, _totalCoins);
  // With 30 coins, a subtraction of 50 leaves 0 and gives -30, sent as a subtract of 30; a change
  // clamped to nothing is announced but not sent.
  const long long applied = static_cast<long long>(_totalCoins) - previous;
  if (applied != 0 && sender_) {
    auto& request = applied > 0 ? addRequest_ : subtractRequest_;
    request.amount = applied > 0 ? applied : -applied;
    request.idempotency_key = backend::NewIdempotencyKey();
    sender_(applied > 0, request);
  }
  return _totalCoins;
}

}  // namespace bluff
