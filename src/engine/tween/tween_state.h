#pragma once
// Internal: one tween's timing and callbacks. The value it moves sits behind TweenDriver, so the
// timing logic is written once for every value type and for paths.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"

namespace engine::tween_detail {

class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  // Reads the start value (once, when the delay is over).
  virtual void Capture(bool relative) = 0;
  // Writes the value `eased` of the way from start to end; `cycle` incremental loops have gone by.
  virtual void Apply(float eased, int64_t cycle) = 0;
};

// Boundaries (delay end, loop end) this close count as reached. A clock that jumps to
// TimeToNextEvent() in float seconds may land a rounding error short of them.
inline constexpr double kTimeEpsilon = 1e-5;

enum class Phase { Waiting, Running, Done };

struct TweenState {
  std::unique_ptr<TweenDriver> driver;  // null for a delayed call
  double duration = 0;                  // of one loop
  double delay_left = 0;
  double elapsed = 0;  // since the start, over all loops
  int loops = 1;       // < 0: forever
  LoopType loop_type = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  const void* target = nullptr;
  bool relative = false;
  bool paused = false;
  Phase phase = Phase::Waiting;
  std::function<void()> on_start, on_update, on_complete;

  // Moves the tween on by dt seconds of game time.
  void Step(double dt);
  // complete: land on the end value (starting first if still delayed) and fire the callbacks.
  void Kill(bool complete);
  // Seconds until the delay ends or the current loop ends; nothing if done or paused.
  std::optional<double> TimeToNextEvent() const;
  int64_t CurrentLoop() const;
  bool IsDone() const { return phase == Phase::Done; }

 private:
  void Start();
  void Advance(double dt);
  void Finish();
  void ApplyAt(int64_t loop, double progress);
  void FireUpdate();
  bool IsInstant() const { return duration <= kTimeEpsilon; }
};

}  // namespace engine::tween_detail
