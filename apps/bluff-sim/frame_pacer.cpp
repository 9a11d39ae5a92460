/*
 * Sleeps on a condition variable until one interval after the previous frame began; Wake and Stop
 * cut the wait short by setting a flag under the mutex and notifying.
 */
#include "frame_pacer.h"

#include <algorithm>

namespace bluff::sim {

FramePacer::FramePacer(double framesPerSecond)
    : interval_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / std::max(1.0, framesPerSecond)))) {}

float FramePacer::NextFrame() {
  if (first_) {
    first_ = false;
    last_ = Clock::now();
    return 0;
  }
  {
    std::unique_lock lock(mutex_);
    // The flags are tested before sleeping, so a Wake that came between two frames is not lost.
    wake_.wait_until(lock, last_ + interval_, [this] { return woken_ || stopped_; });
    woken_ = false;
  }
  const Clock::time_point now = Clock::now();
  const float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return dt;
}

void FramePacer::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wake_.notify_one();
}

void FramePacer::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  wake_.notify_one();
}

bool FramePacer::stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

}  // namespace bluff::sim
