#pragma once
// The tween facility: animate a float, Vec2, Vec3 or Color through a getter and a setter.
//
//   TweenTo<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0.f, 0.3f)
//       .SetEase(Ease::InQuad).SetTarget(this).OnComplete([&] { Hide(); });
//
// The free creators use TweenManager::Current() and throw std::logic_error when this thread has
// none.
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"
#include "engine/tween/path.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_manager.h"

namespace engine {

// The manager current on this thread; throws std::logic_error if there is none.
TweenManager& CurrentTweenManager();

// T comes from `end` alone (write 1.f, not 1), so lambdas can be passed for getter and setter.
template <Tweenable T>
Tween TweenTo(std::type_identity_t<std::function<T()>> getter,
              std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  return CurrentTweenManager().To<T>(std::move(getter), std::move(setter), end, duration);
}

inline Tween TweenPath(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                       std::vector<Vec3> waypoints, float duration,
                       PathType type = PathType::Linear) {
  return CurrentTweenManager().Path(std::move(getter), std::move(setter), std::move(waypoints),
                                    duration, type);
}

inline Tween DelayedCall(float delay, std::function<void()> call) {
  return CurrentTweenManager().DelayedCall(delay, std::move(call));
}

}  // namespace engine
