#include "engine/tween/path.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// A curved segment is measured as this many chords; enough for card-sized moves to look even.
constexpr size_t kCurveStepsPerSegment = 16;

Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
  const float u2 = u * u, u3 = u2 * u;
  return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
          (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
         0.5f;
}

}  // namespace

PathSampler::PathSampler(std::vector<Vec3> points, PathType type)
    : points_(std::move(points)),
      type_(type),
      steps_per_segment_(type == PathType::Linear ? 1 : kCurveStepsPerSegment) {
  if (points_.empty()) points_.push_back(Vec3::Zero());
  // A repeated point adds nothing to a straight path and makes a curve loop on the spot.
  points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
  const size_t segments = points_.size() - 1;
  lengths_.reserve(segments * steps_per_segment_ + 1);
  lengths_.push_back(0);
  Vec3 previous = points_.front();
  for (size_t s = 0; s < segments; ++s) {
    for (size_t step = 1; step <= steps_per_segment_; ++step) {
      const Vec3 next = SegmentPoint(s, static_cast<float>(step) / steps_per_segment_);
      lengths_.push_back(lengths_.back() + (next - previous).Length());
      previous = next;
    }
  }
}

Vec3 PathSampler::SegmentPoint(size_t segment, float u) const {
  const Vec3 a = points_[segment], b = points_[segment + 1];
  if (u <= 0) return a;
  if (u >= 1) return b;
  if (type_ == PathType::Linear) return Lerp(a, b, u);
  // The ends get mirrored neighbours so the curve leaves the first point and reaches the last one
  // heading along the end segments.
  const Vec3 before = segment > 0 ? points_[segment - 1] : a * 2 - b;
  const Vec3 after = segment + 2 < points_.size() ? points_[segment + 2] : b * 2 - a;
  return CatmullRom(before, a, b, after, u);
}

Vec3 PathSampler::At(float fraction) const {
  const float total = Length();
  if (!(fraction > 0) || points_.size() == 1) return points_.front();
  if (fraction >= 1 || total <= 0) return points_.back();
  const float distance = fraction * total;
  // First sample past `distance`; zero-length stretches are skipped over.
  const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
  if (it == lengths_.end()) return points_.back();
  const size_t sample = static_cast<size_t>(it - lengths_.begin()) - 1;
  const float span = lengths_[sample + 1] - lengths_[sample];
  const float within = span > 0 ? (distance - lengths_[sample]) / span : 0.f;
  const size_t segment = sample / steps_per_segment_;
  const float u = (static_cast<float>(sample % steps_per_segment_) + within) / steps_per_segment_;
  return SegmentPoint(segment, u);
}

}  // namespace engine
