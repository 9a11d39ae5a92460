#pragma once
// Real time for one client's engine: frames at a fixed rate on the steady clock, each told the
// time that really passed since the one before. Another thread may wake the client early (the
// network has something for it), so a move need not wait for the next frame.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace bluff::sim {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FramePacer(double framesPerSecond);

  // Waits until the next frame is due, a Wake or a Stop; returns the seconds since the previous
  // frame began (0 for the first). A late frame is not made up for: the next is due one interval
  // after it.
  float NextFrame();
  void Wake();  // any thread
  void Stop();  // any thread; NextFrame returns at once from now on
  bool stopped() const;

 private:
  const Clock::duration interval_;
  Clock::time_point last_{};
  bool first_ = true;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  bool stopped_ = false;
};

}  // namespace bluff::sim
