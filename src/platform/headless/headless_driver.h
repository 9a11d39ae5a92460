#pragma once
// Drives an engine without a window on a fake clock. Normal mode runs fixed frames; fast-forward
// jumps each frame straight to the next due routine, delayed call or tween event, so that long
// timed sequences (a whole match) run in microseconds.
#include <functional>

#include "engine/core/engine.h"

namespace platform {

class HeadlessDriver {
 public:
  explicit HeadlessDriver(engine::Engine& engine, float frame_step = 1.f / 60.f)
      : engine_(engine), frame_step_(frame_step) {}

  // max_step bounds a jump, so per-frame logic (timers counted in Update) still sees frames.
  void SetFastForward(bool on, float max_step = 0.5f) {
    fast_forward_ = on;
    max_step_ = max_step;
  }
  bool fastForward() const { return fast_forward_; }

  // One frame; returns the time it advanced.
  float Step();
  // Runs frames until game time has advanced by `seconds` (the last frame lands exactly).
  void Advance(double seconds);
  // Runs frames until `done` holds or `limit` seconds of game time pass; true if it held.
  bool RunUntil(const std::function<bool()>& done, double limit);
  long long framesRun() const { return frames_; }

 private:
  float NextStep() const;

  engine::Engine& engine_;
  float frame_step_;
  bool fast_forward_ = false;
  float max_step_ = 0.5f;
  long long frames_ = 0;
  int zero_steps_ = 0;
};

}  // namespace platform
