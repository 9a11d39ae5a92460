#pragma once
// Tween: a cheap, copyable handle to one running tween. The manager owns the tween; once it has
// finished or been killed (or its manager is gone) every call on the handle does nothing.
#include <functional>
#include <memory>

#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"

namespace engine {

namespace tween_detail {
struct TweenState;
}

class Tween {
 public:
  Tween() = default;  // a handle to nothing

  // Setters chain: TweenTo(...).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(fn);
  Tween& SetEase(Ease ease);  // default OutQuad
  // Seconds before the tween starts; only while it has not started. Throws if negative.
  Tween& SetDelay(float seconds);
  // loops < 0: forever; 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Groups tweens for TweenManager::KillTarget, usually the object whose value moves.
  Tween& SetTarget(const void* target);
  // The end value is an offset from the start value (before the start only).
  Tween& SetRelative(bool relative = true);
  // Once, when the delay is over and the start value has been read.
  Tween& OnStart(std::function<void()> call);
  // After every step that set the value, the last one included.
  Tween& OnUpdate(std::function<void()> call);
  // Once, after the last loop (or on Complete/Kill(true)); never for a plain Kill.
  Tween& OnComplete(std::function<void()> call);

  // complete: jump to the end value and fire the complete callback first.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  bool IsActive() const;   // not yet finished or killed
  bool IsPlaying() const;  // active and not paused
  float Elapsed() const;   // seconds played since the start, over all loops, delay excluded
  float Duration() const;  // of one loop
  int CompletedLoops() const;
  const void* Target() const;

 private:
  friend class TweenManager;
  explicit Tween(std::weak_ptr<tween_detail::TweenState> state) : state_(std::move(state)) {}

  std::weak_ptr<tween_detail::TweenState> state_;
};

}  // namespace engine
