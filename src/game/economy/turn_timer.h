#pragma once
// When a wheel's next turn comes, by the device's clock, in a way that setting the clock back
// never brings a turn early and restarting changes nothing.
//
// Times are ticks: 100-nanosecond units since 1 January of year 1, local time (the stored form of
// "LastFreeTurnTimeTicks"). Two times are kept: the last turn, and the latest time the wheel has
// seen. The wheel's "now" is the latest of the clock, the last time seen and the last turn, so
// its time never runs backwards: with the clock set back it stands still until the clock has
// caught up again. A turn is due once that "now" is one interval past the last turn, and a turn
// taken is stamped with that "now" (a turn taken while the clock is behind is stamped with the
// later time already seen, so it cannot bank the difference). The remaining wait is therefore
// never longer than one interval. A clock moved forward cannot be told from time passing.
#include <cstdint>

namespace bluff::wheel {

using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 10'000'000;

struct TurnTimes {
  Ticks lastTurn = 0;
  Ticks lastSeen = 0;
};

class TurnTimer {
 public:
  explicit TurnTimer(Ticks interval) : interval_(interval) {}

  Ticks interval() const { return interval_; }
  // The wheel's time at clock reading `clock`.
  static Ticks Now(const TurnTimes& times, Ticks clock);
  Ticks NextTurn(const TurnTimes& times) const { return times.lastTurn + interval_; }
  bool Due(const TurnTimes& times, Ticks clock) const;
  // What is left of the wait, 0 when the turn is due; never more than one interval.
  Ticks Remaining(const TurnTimes& times, Ticks clock) const;
  // The remaining wait in whole seconds, rounded up: a countdown never shows 0 before the turn.
  long long SecondsLeft(const TurnTimes& times, Ticks clock) const {
    return (Remaining(times, clock) + kTicksPerSecond - 1) / kTicksPerSecond;
  }
  // Notes the clock (the time seen moves on, never back).
  static void See(TurnTimes& times, Ticks clock);
  // A turn taken now: the interval starts again.
  static void Take(TurnTimes& times, Ticks clock);

 private:
  Ticks interval_;
};

}  // namespace bluff::wheel
