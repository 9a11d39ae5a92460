/*
 * Connects a tween's eased progress to a value that is reached through a getter and a setter.
 * Capture reads the current value and fixes the endpoints or the path; Apply then computes a
 * position and hands it to the setter. Capture has to run before Apply, which works from what it
 * stored. A non-zero cycle moves the result by that many whole start-to-end distances.
 */
#pragma once
// Internal: the drivers that read and write a tweened value through its getter and setter.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/tween/path.h"
#include "engine/tween/tween_state.h"

namespace engine::tween_detail {

template <class T>
class ValueDriver final : public TweenDriver {
 public:
  ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  void Capture(bool relative) override {
    from_ = getter_();
    // Starting at 10 with `end_` 5, a relative tween runs to 15 and an absolute one to 5.
    to_ = relative ? from_ + end_ : end_;
  }

  void Apply(float eased, int64_t cycle) override {
    T from = from_, to = to_;
    if (cycle != 0) {
      // From 10 to 15, cycle 2 shifts by 10 and runs from 20 to 25.
      const T shift = (to_ - from_) * static_cast<float>(cycle);
      from = from_ + shift;
      to = to_ + shift;
    }
    // The ends are written as stored, never recomputed, so a finished tween holds its exact value.
    setter_(eased == 0.f ? from : eased == 1.f ? to : Lerp(from, to, eased));
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T end_;
  T from_{}, to_{};
};

class PathDriver final : public TweenDriver {
 public:
  PathDriver(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
             std::vector<Vec3> waypoints, PathType type)
      : getter_(std::move(getter)),
        setter_(std::move(setter)),
        waypoints_(std::move(waypoints)),
        type_(type) {}

  void Capture(bool relative) override {
    const Vec3 start = getter_();
    std::vector<Vec3> points;
    points.reserve(waypoints_.size() + 1);
    points.push_back(start);
    // Relative waypoints are offsets from the start, not from one another.
    for (Vec3 p : waypoints_) points.push_back(relative ? start + p : p);
    path_.emplace(std::move(points), type_);
  }

  void Apply(float eased, int64_t cycle) override {
    // At() pins fractions outside 0 to 1 to the end points, so an overshooting ease stops there on
    // a path.
    Vec3 at = path_->At(eased);
    if (cycle != 0) {
      const auto& points = path_->Points();
      at += (points.back() - points.front()) * static_cast<float>(cycle);
    }
    setter_(at);
  }

 private:
  std::function<Vec3()> getter_;
  std::function<void(Vec3)> setter_;
  std::vector<Vec3> waypoints_;
  PathType type_;
  // Empty until Capture, because the first point is not known earlier.
  std::optional<PathSampler> path_;
};

}  // namespace engine::tween_detail
