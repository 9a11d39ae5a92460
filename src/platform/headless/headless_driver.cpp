/*
 * Runs the engine frame by frame without a display clock, either in fixed steps or by jumping to
 * the next event. Step, Advance and RunUntil take their step from NextStep and keep zero_steps_ up
 * to date for it.
 */
#include "platform/headless/headless_driver.h"

#include <algorithm>

namespace platform {

namespace {
// Frames in a row that may take no time before the driver insists on moving the clock.
constexpr int kMaxZeroSteps = 64;
}  // namespace

float HeadlessDriver::NextStep() const {
  if (!fast_forward_) return frame_step_;
  const auto next = engine_.TimeToNextEvent();
  if (!next) return max_step_;
  // After 64 zero-length frames in a row the next one takes frame_step_, so events that are always
  // due cannot hold time still.
  if (*next <= 0 && zero_steps_ >= kMaxZeroSteps) return frame_step_;
  return static_cast<float>(std::min<double>(*next, max_step_));
}

float HeadlessDriver::Step() {
  const float dt = NextStep();
  zero_steps_ = dt <= 0 ? zero_steps_ + 1 : 0;
  engine_.Frame(dt);
  ++frames_;
  return dt;
}

void HeadlessDriver::Advance(double seconds) {
  const double target = engine_.time() + seconds;
  // The tolerance keeps a rounding remainder from costing an extra frame.
  while (engine_.time() < target - 1e-9) {
    float dt = NextStep();
    if (dt <= 0 && zero_steps_ >= kMaxZeroSteps) dt = frame_step_;
    dt = static_cast<float>(std::min<double>(dt, target - engine_.time()));
    zero_steps_ = dt <= 0 ? zero_steps_ + 1 : 0;
    engine_.Frame(dt);
    ++frames_;
  }
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& done, double limit) {
  const double deadline = engine_.time() + limit;
  // The condition is tested before the deadline, so success on the last frame still counts.
  while (!done()) {
    if (engine_.time() >= deadline - 1e-9) return false;
    float dt = NextStep();
    dt = static_cast<float>(std::min<double>(dt, deadline - engine_.time()));
    zero_steps_ = dt <= 0 ? zero_steps_ + 1 : 0;
    engine_.Frame(dt);
    ++frames_;
  }
  return true;
}

}  // namespace platform
