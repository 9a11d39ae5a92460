#pragma once
// A tweened value for tests: remembers how often the tween read and wrote it.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/tween/tween.h"

namespace engine::tween_test {

template <class T>
struct Tracked {
  T value{};
  int reads = 0;
  int writes = 0;

  std::function<T()> Getter() {
    return [this] {
      ++reads;
      return value;
    };
  }
  std::function<void(T)> Setter() {
    return [this](T v) {
      ++writes;
      value = v;
    };
  }
};

// Largest difference between two values of the same type, component by component.
inline float Difference(float a, float b) {
  return std::fabs(a - b);
}
inline float Difference(Vec2 a, Vec2 b) {
  return std::max(Difference(a.x, b.x), Difference(a.y, b.y));
}
inline float Difference(Vec3 a, Vec3 b) {
  return std::max({Difference(a.x, b.x), Difference(a.y, b.y), Difference(a.z, b.z)});
}
inline float Difference(Color a, Color b) {
  return std::max(
      {Difference(a.r, b.r), Difference(a.g, b.g), Difference(a.b, b.b), Difference(a.a, b.a)});
}

// Steps `manager` by `dt` `count` times, as a frame loop does.
inline void StepFrames(TweenManager& manager, float dt, int count) {
  for (int i = 0; i < count; ++i) manager.Update(dt);
}

}  // namespace engine::tween_test
