/*
 * Due, Remaining, See and Take all read the clock through Now, so they agree on the time even when
 * the stored times lie ahead of it.
 */
#include "game/economy/turn_timer.h"

#include <algorithm>

namespace bluff::wheel {

Ticks TurnTimer::Now(const TurnTimes& times, Ticks clock) {
  return std::max({clock, times.lastSeen, times.lastTurn});
}

bool TurnTimer::Due(const TurnTimes& times, Ticks clock) const {
  return Now(times, clock) >= NextTurn(times);
}

Ticks TurnTimer::Remaining(const TurnTimes& times, Ticks clock) const {
  return std::max<Ticks>(0, NextTurn(times) - Now(times, clock));
}

void TurnTimer::See(TurnTimes& times, Ticks clock) {
  times.lastSeen = Now(times, clock);
}

void TurnTimer::Take(TurnTimes& times, Ticks clock) {
  // With lastSeen 500 and a clock of 300, both stamps become 500.
  times.lastTurn = times.lastSeen = Now(times, clock);
}

}  // namespace bluff::wheel
