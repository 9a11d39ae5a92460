/*
 * Limits how often each seat speaks, from one stored time per seat; Take and Ready both rely on
 * WaitLeft, whose infinite answer for a bad seat keeps Take's index in range.
 */
#include "game/table/chat_rate_limit.h"

#include <algorithm>

namespace bluff {

bool ChatRateLimit::Ready(int seat, double now) const {
  return WaitLeft(seat, now) <= 0;
}

bool ChatRateLimit::Take(int seat, double now) {
  if (!Ready(seat, now)) return false;
  mLast[static_cast<size_t>(seat)] = now;
  return true;
}

double ChatRateLimit::WaitLeft(int seat, double now) const {
  if (seat < 0 || seat >= static_cast<int>(mLast.size()))
    return std::numeric_limits<double>::infinity();
  return std::max(0.0, mLast[static_cast<size_t>(seat)] + mInterval - now);
}

}  // namespace bluff
