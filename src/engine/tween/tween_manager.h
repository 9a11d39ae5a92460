#pragma once
// TweenManager: owns the live tweens of one engine and moves them on once per frame.
//
// Timing rules:
// - A tween created during Update (from a callback) takes its first step in the next Update.
// - After the delay the start value is read, OnStart fires, and the rest of that step is played.
// - Killing or creating tweens from any callback is safe; killed tweens are freed after the step.
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/tween/path.h"
#include "engine/tween/tween_handle.h"

namespace engine {

namespace tween_detail {
class TweenDriver;
}

template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Color>;

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Moves every live tween on by dt seconds of game time (negative or non-finite dt counts as 0).
  // A call from inside one of this manager's callbacks is ignored.
  void Update(float dt);

  // Kills every tween whose target is `target` (null matches nothing). complete: they land on
  // their end values and fire their complete callbacks first.
  void KillTarget(const void* target, bool complete = false);
  void KillAll();

  // Seconds until the earliest delay end, loop end or completion of a playing tween, so a test
  // clock can jump straight there. Rounded up: Update(*TimeToNextEvent()) always reaches it.
  std::optional<float> TimeToNextEvent() const;
  size_t LiveCount() const;

  // getter/setter must not be empty; duration >= 0 (0 lands on `end` on the first step).
  template <Tweenable T>
  Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration);
  // A move from the current value through `waypoints` at constant speed along the path. Eases
  // that overshoot (Back, Elastic) are held at the path's ends rather than leaving it.
  Tween Path(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
             std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear);
  // Calls `call` once, `delay` seconds from now (it is a tween's complete callback).
  Tween DelayedCall(float delay, std::function<void()> call);

  // The manager the free creators (TweenTo, ...) use on this thread; each engine thread sets its
  // own.
  static TweenManager* Current();
  static void SetCurrent(TweenManager* manager);

  // Makes a manager current for a scope and restores the previous one afterwards.
  class Scope {
   public:
    explicit Scope(TweenManager& manager) : previous_(Current()) { SetCurrent(&manager); }
    ~Scope() { SetCurrent(previous_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    TweenManager* previous_;
  };

 private:
  using StatePtr = std::shared_ptr<tween_detail::TweenState>;
  Tween Add(std::unique_ptr<tween_detail::TweenDriver> driver, float duration);
  void Compact();

  std::vector<StatePtr> live_;
  std::vector<StatePtr> added_while_busy_;  // joins live_ when the current pass is over
  int busy_ = 0;                            // depth of passes over live_ in progress
};

}  // namespace engine
