#include "engine/tween/tween_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::tween_detail {
namespace {

// Fires a callback that may replace itself or kill its tween while it runs.
void Fire(std::function<void()>& slot, bool keep) {
  if (!slot) return;
  std::function<void()> call = std::move(slot);
  slot = nullptr;
  call();
  if (keep && !slot) slot = std::move(call);
}

}  // namespace

void TweenState::Step(double dt) {
  if (phase == Phase::Waiting) {
    delay_left -= dt;
    if (delay_left > kTimeEpsilon) return;
    dt = std::max(0.0, -delay_left);  // the part of the step past the delay counts as play time
    delay_left = 0;
    Start();
  }
  if (phase == Phase::Running) Advance(dt);
}

void TweenState::Start() {
  if (driver) driver->Capture(relative);
  phase = Phase::Running;
  Fire(on_start, false);
}

void TweenState::Advance(double dt) {
  elapsed += dt;
  if (IsInstant() || (loops > 0 && elapsed >= loops * duration - kTimeEpsilon)) {
    Finish();
    return;
  }
  const int64_t loop = CurrentLoop();
  const double progress =
      std::clamp((elapsed - static_cast<double>(loop) * duration) / duration, 0.0, 1.0);
  ApplyAt(loop, progress);
  if (phase == Phase::Done) return;  // the setter itself killed or completed the tween
  FireUpdate();
}

void TweenState::Finish() {
  // Done first, so a callback that kills or completes this tween again does nothing.
  phase = Phase::Done;
  const int64_t last = loops > 0 ? loops - 1 : CurrentLoop();
  if (loops > 0) elapsed = loops * duration;
  ApplyAt(last, 1.0);
  FireUpdate();
  Fire(on_complete, false);
}

void TweenState::Kill(bool complete) {
  if (phase == Phase::Done) return;
  if (!complete) {
    phase = Phase::Done;
    return;
  }
  if (phase == Phase::Waiting) {
    delay_left = 0;
    Start();
    if (phase == Phase::Done) return;
  }
  Finish();
}

void TweenState::ApplyAt(int64_t loop, double progress) {
  if (!driver) return;
  const bool backwards = loop_type == LoopType::Yoyo && loop % 2 == 1;
  const float t = static_cast<float>(backwards ? 1.0 - progress : progress);
  driver->Apply(Evaluate(ease, t), loop_type == LoopType::Incremental ? loop : 0);
}

void TweenState::FireUpdate() {
  Fire(on_update, true);
}

int64_t TweenState::CurrentLoop() const {
  if (IsInstant()) return 0;
  const auto loop = static_cast<int64_t>(std::floor((elapsed + kTimeEpsilon) / duration));
  return loops > 0 ? std::min<int64_t>(loop, loops - 1) : loop;
}

std::optional<double> TweenState::TimeToNextEvent() const {
  if (phase == Phase::Done || paused) return std::nullopt;
  if (phase == Phase::Waiting) return std::max(0.0, delay_left);
  if (IsInstant()) return 0.0;
  const double loop_end = static_cast<double>(CurrentLoop() + 1) * duration;
  return std::max(0.0, loop_end - elapsed);
}

}  // namespace engine::tween_detail
