/*
 * Owns the tween states and drives them: creators check their arguments and hand a driver to Add,
 * Update steps the list, and Compact drops the done ones. Callbacks run in the middle of a pass
 * and may create or kill tweens, so busy_ counts the open passes. While it is above zero, new
 * tweens go to added_while_busy_ and nothing is erased; the pass that brings it back to zero
 * compacts. Handles hold weak pointers, so erasing a state is what makes them go dead.
 */
#include "engine/tween/tween_manager.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/tween/drivers.h"
#include "engine/tween/tween_state.h"

namespace engine {
namespace {

// One pointer per thread, so setting a manager on one thread leaves the others without it.
thread_local TweenManager* current_manager = nullptr;

// Counts a pass over the tween list, so that callbacks fired during it neither free tweens nor
// grow the list being walked.
class BusyScope {
 public:
  explicit BusyScope(int& depth) : depth_(depth) { ++depth_; }
  ~BusyScope() { --depth_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  int& depth_;
};

// NaN needs the isfinite test, since NaN < 0 is false.
void CheckDuration(float duration) {
  if (!std::isfinite(duration) || duration < 0) {
    throw std::invalid_argument("tween duration must be a finite number of seconds >= 0");
  }
}

template <class Getter, class Setter>
void CheckAccessors(const Getter& getter, const Setter& setter) {
  if (!getter || !setter) throw std::invalid_argument("tween needs both a getter and a setter");
}

}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
  // Keeps Current() on this thread from returning a destroyed manager.
  if (current_manager == this) current_manager = nullptr;
}

TweenManager* TweenManager::Current() {
  return current_manager;
}
void TweenManager::SetCurrent(TweenManager* manager) {
  current_manager = manager;
}

void TweenManager::Update(float dt) {
  // A nested call would step tweens twice in one frame, and its Compact would erase from the list
  // that the outer loop is walking.
  if (busy_ > 0) return;
  // A step of 0 still makes a full pass, so tweens without a delay start and instant ones finish.
  const double step = std::isfinite(dt) && dt > 0 ? dt : 0.0;
  {
    BusyScope busy(busy_);
    for (const StatePtr& state : live_) {
      // live_ does not change during the pass: new tweens wait in added_while_busy_.
      if (!state->IsDone() && !state->paused) state->Step(step);
    }
  }
  // Runs after the scope above has closed, so busy_ is back to 0 and no loop holds a reference
  // into the lists.
  Compact();
}

void TweenManager::KillTarget(const void* target, bool complete) {
  if (target == nullptr) return;
  {
    BusyScope busy(busy_);
    // Indexes, not iterators: complete callbacks may add tweens to added_while_busy_.
    for (auto* list : {&live_, &added_while_busy_}) {
      // The count is taken before any kill, so a tween that a complete callback adds to the list
      // being walked survives, even with the same target. Indexing stays valid when that push_back
      // reallocates the vector.
      const size_t count = list->size();
      for (size_t i = 0; i < count; ++i) {
        tween_detail::TweenState* state = (*list)[i].get();
        if (state->target == target) state->Kill(complete);
      }
    }
  }
  // When called from a callback during Update, busy_ is still above 0 here and the outer pass does
  // the compacting.
  if (busy_ == 0) Compact();
}

// A plain kill only marks the state done and fires no callback, so the lists cannot change under
// these loops and no BusyScope is needed.
void TweenManager::KillAll() {
  for (auto* list : {&live_, &added_while_busy_}) {
    for (const StatePtr& state : *list) state->Kill(false);
  }
  if (busy_ == 0) Compact();
}

void TweenManager::Compact() {
  std::erase_if(live_, [](const StatePtr& s) { return s->IsDone(); });
  // A tween created and killed within the same pass is dropped here without ever joining live_.
  for (StatePtr& state : added_while_busy_) {
    if (!state->IsDone()) live_.push_back(std::move(state));
  }
  added_while_busy_.clear();
}

std::optional<float> TweenManager::TimeToNextEvent() const {
  std::optional<double> earliest;
  for (auto* list : {&live_, &added_while_busy_}) {
    for (const StatePtr& state : *list) {
      const std::optional<double> next = state->TimeToNextEvent();
      if (next && (!earliest || *next < *earliest)) earliest = next;
    }
  }
  if (!earliest) return std::nullopt;
  float seconds = static_cast<float>(*earliest);
  // The cast rounds to the nearest float, which may be below the double: 0.7 becomes about
  // 0.69999999, so the next float up, about 0.70000005, is returned.
  if (static_cast<double>(seconds) < *earliest) {
    seconds = std::nextafter(seconds, std::numeric_limits<float>::infinity());
  }
  return seconds;
}

size_t TweenManager::LiveCount() const {
  size_t count = 0;
  for (auto* list : {&live_, &added_while_busy_}) {
    for (const StatePtr& state : *list) count += state->IsDone() ? 0 : 1;
  }
  return count;
}

// The state starts out waiting with no delay, so the caller can still chain setters before the
// first step. The handle is made before the shared pointer is moved into a list.
Tween TweenManager::Add(std::unique_ptr<tween_detail::TweenDriver> driver, float duration) {
  auto state = std::make_shared<tween_detail::TweenState>();
  state->driver = std::move(driver);
  state->duration = duration;
  Tween handle(state);
  (busy_ > 0 ? added_while_busy_ : live_).push_back(std::move(state));
  return handle;
}

template <Tweenable T>
Tween TweenManager::To(std::function<T()> getter, std::function<void(T)> setter, T end,
                       float duration) {
  CheckAccessors(getter, setter);
  CheckDuration(duration);
  return Add(
      std::make_unique<tween_detail::ValueDriver<T>>(std::move(getter), std::move(setter), end),
      duration);
}

// The template body is in this source file, so other files can link only against the
// instantiations listed here, one for each Tweenable type.
template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float,
                                       float);
template Tween TweenManager::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2,
                                      float);
template Tween TweenManager::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3,
                                      float);
template Tween TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, Color,
                                       float);

Tween TweenManager::Path(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                         std::vector<Vec3> waypoints, float duration, PathType type) {
  CheckAccessors(getter, setter);
  CheckDuration(duration);
  return Add(std::make_unique<tween_detail::PathDriver>(std::move(getter), std::move(setter),
                                                        std::move(waypoints), type),
             duration);
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> call) {
  // With no driver and a duration of 0, the tween finishes in the step that ends its delay. For a
  // delay of 0.5, Update(0.3) leaves 0.2 and a second Update(0.3) fires the call.
  Tween handle = Add(nullptr, 0);
  handle.SetDelay(delay).OnComplete(std::move(call));
  return handle;
}

}  // namespace engine
