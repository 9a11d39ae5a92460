/*
 * Forwards calls on a handle to the shared tween state through a weak pointer that is locked per
 * call, so the handle does not own the tween. The setters only write fields that later steps read.
 * Kill(true) is different: it lands the value and fires the callbacks before it returns. Delay and
 * relative are taken only while the tween is waiting, because starting it uses them up.
 */
#include "engine/tween/tween_handle.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/tween/tween_state.h"

namespace engine {

using tween_detail::Phase;

Tween& Tween::SetEase(Ease ease) {
  if (auto s = state_.lock()) s->ease = ease;
  return *this;
}

// The argument is checked before the lock, so a bad delay throws even on a dead handle. A good one
// replaces the time still left and counts from now.
Tween& Tween::SetDelay(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) {
    throw std::invalid_argument("tween delay must be a finite number of seconds >= 0");
  }
  if (auto s = state_.lock(); s && s->phase == Phase::Waiting) s->delay_left = seconds;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto s = state_.lock()) {
    // -5 is stored as -1 and 0 as 1, so the stored count is never zero.
    s->loops = loops < 0 ? -1 : std::max(loops, 1);
    s->loop_type = type;
  }
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  if (auto s = state_.lock()) s->target = target;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto s = state_.lock(); s && s->phase == Phase::Waiting) s->relative = relative;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> call) {
  if (auto s = state_.lock()) s->on_start = std::move(call);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> call) {
  if (auto s = state_.lock()) s->on_update = std::move(call);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
  if (auto s = state_.lock()) s->on_complete = std::move(call);
  return *this;
}

void Tween::Kill(bool complete) {
  // The lock keeps the tween alive while its callbacks run, even if they kill everything.
  if (auto s = state_.lock()) s->Kill(complete);
}

void Tween::Pause() {
  if (auto s = state_.lock()) s->paused = true;
}

void Tween::Play() {
  if (auto s = state_.lock()) s->paused = false;
}

bool Tween::IsActive() const {
  auto s = state_.lock();
  return s && !s->IsDone();
}

bool Tween::IsPlaying() const {
  auto s = state_.lock();
  return s && !s->IsDone() && !s->paused;
}

float Tween::Elapsed() const {
  auto s = state_.lock();
  return s ? static_cast<float>(s->elapsed) : 0.f;
}

float Tween::Duration() const {
  auto s = state_.lock();
  return s ? static_cast<float>(s->duration) : 0.f;
}

int Tween::CompletedLoops() const {
  auto s = state_.lock();
  if (!s || s->phase == Phase::Waiting) return 0;
  // CurrentLoop() stops at loops - 1, so a finished tween needs its own case: 3 loops of 2 s end
  // with elapsed 6 and give 3, not 2. One killed at 3 s falls through and gives 1.
  if (s->phase == Phase::Done && s->loops > 0 && s->elapsed >= s->loops * s->duration)
    return s->loops;
  return static_cast<int>(s->CurrentLoop());
}

const void* Tween::Target() const {
  auto s = state_.lock();
  return s ? s->target : nullptr;
}

}  // namespace engine
