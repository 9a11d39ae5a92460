#pragma once
// A path through points, sampled by the fraction of its length travelled, so that a tween along it
// moves at constant speed whatever the spacing of the points.
#include <cstddef>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class PathType {
  Linear,      // straight segments between the points
  CatmullRom,  // a smooth curve through every point
};

class PathSampler {
 public:
  // An empty list behaves as a path that stays at the origin.
  PathSampler(std::vector<Vec3> points, PathType type);

  // fraction <= 0 gives the first point and >= 1 the last, both exactly.
  Vec3 At(float fraction) const;
  float Length() const { return lengths_.empty() ? 0.f : lengths_.back(); }
  const std::vector<Vec3>& Points() const { return points_; }

 private:
  Vec3 SegmentPoint(size_t segment, float u) const;

  std::vector<Vec3> points_;
  PathType type_;
  size_t steps_per_segment_;
  std::vector<float> lengths_;  // length travelled at each sample point
};

}  // namespace engine
