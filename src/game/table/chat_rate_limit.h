#pragma once
// How often a seat may speak at the table: one preset message per seat every two seconds. The
// sender's chat window holds the player back for the whole interval; a receiver counts from the
// arrival of the seat's last message it showed, with a little slack for messages that the network
// bunched up, and drops anything that comes sooner (a flooding peer is simply not heard).
// Plain arithmetic on a clock in seconds: no engine here.
#include <array>
#include <limits>

namespace bluff {

class ChatRateLimit {
 public:
  static constexpr double kInterval = 2.0;
  static constexpr double kArrivalSlack = 0.25;  // the network may deliver two a little closer

  explicit ChatRateLimit(double interval = kInterval) : mInterval(interval) {}

  // The interval a receiver applies to what arrives from the network.
  static ChatRateLimit ForArrivals() { return ChatRateLimit(kInterval - kArrivalSlack); }

  // Whether `seat` (0 to 3) may speak at `now`; a seat outside the table never may.
  bool Ready(int seat, double now) const;
  // Ready, and if so the message is counted: the seat waits a whole interval again.
  bool Take(int seat, double now);
  // Seconds until `seat` may speak again (0 when it may now).
  double WaitLeft(int seat, double now) const;
  void Reset() { mLast.fill(kNever); }
  double interval() const { return mInterval; }

 private:
  static constexpr double kNever = -std::numeric_limits<double>::infinity();
  double mInterval;
  std::array<double, 4> mLast{kNever, kNever, kNever, kNever};
};

}  // namespace bluff
