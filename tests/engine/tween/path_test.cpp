// Path moves: through every waypoint, at constant speed on straight segments, ending exactly.
#include "engine/tween/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/tween/tween.h"
#include "tween_test_support.h"

namespace engine {
namespace {

using tween_test::Difference;
using tween_test::StepFrames;
using tween_test::Tracked;

// Distance from p to the segment a-b.
float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  // Projects p onto the line through a and b, then clamps to the segment, so a point beyond an end
  // is measured to that end. With a at x = 0, b at 4 and p at 6, t is 24 / 16 = 1.5, clamped to 1,
  // and the distance is 2. When a equals b there is no direction to divide by, and the distance to
  // a is used.
  const Vec3 ab = b - a;
  const float length2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
  const Vec3 ap = p - a;
  const float t = length2 > 0 ? Clamp01((ap.x * ab.x + ap.y * ab.y + ap.z * ab.z) / length2) : 0.f;
  return (p - (a + ab * t)).Length();
}

TEST(PathSampler, LinearMovesAtConstantSpeedThroughUnevenSegments) {
  // The segments are 30 and 10 long, so progress must follow distance and not the point count:
  // 0.25 is 10 units in, 0.75 is the corner at 30, and 0.875 is 35, five units up the second
  // segment.
  const PathSampler path({{0, 0, 0}, {30, 0, 0}, {30, 10, 0}}, PathType::Linear);
  EXPECT_FLOAT_EQ(path.Length(), 40.f);
  EXPECT_LT(Difference(path.At(0.25f), Vec3{10, 0, 0}), 1e-5f);
  EXPECT_LT(Difference(path.At(0.75f), Vec3{30, 0, 0}), 1e-5f);
  EXPECT_LT(Difference(path.At(0.875f), Vec3{30, 5, 0}), 1e-5f);
  EXPECT_EQ(path.At(0.f), Vec3(0, 0, 0));
  EXPECT_EQ(path.At(1.f), Vec3(30, 10, 0));
  EXPECT_EQ(path.At(-1.f), Vec3(0, 0, 0));
  EXPECT_EQ(path.At(2.f), Vec3(30, 10, 0));
}

TEST(PathSampler, RepeatedAndSinglePointsAreHarmless) {
  // The doubled points add no length, leaving 4 units from x = 1 to x = 5 with the middle at 3.
  // Zero-length segments must not lead to a division by zero.
  const PathSampler repeated({{1, 1, 0}, {1, 1, 0}, {5, 1, 0}, {5, 1, 0}}, PathType::CatmullRom);
  EXPECT_FLOAT_EQ(repeated.Length(), 4.f);
  EXPECT_LT(Difference(repeated.At(0.5f), Vec3{3, 1, 0}), 1e-3f);
  const PathSampler single({{2, 3, 4}}, PathType::Linear);
  EXPECT_EQ(single.At(0.5f), Vec3(2, 3, 4));
  const PathSampler still({{2, 3, 4}, {2, 3, 4}}, PathType::Linear);
  EXPECT_EQ(still.At(0.5f), Vec3(2, 3, 4));
  const PathSampler empty({}, PathType::Linear);
  EXPECT_EQ(empty.At(0.5f), Vec3::Zero());
}

class PathMove : public ::testing::TestWithParam<PathType> {
 protected:
  TweenManager tweens;
  // TweenPath takes no manager, so one has to be current. The scope is declared after the manager
  // and is therefore destroyed before it.
  TweenManager::Scope current{tweens};
  Tracked<Vec3> position{Vec3{-5, 0, 0}};
};

TEST_P(PathMove, PassesThroughEveryWaypointAndEndsOnTheLast) {
  const std::vector<Vec3> waypoints{{0, 0, 0}, {10, 5, 0}, {10, 10, 3}, {0, 12, 3}};
  // Starting at the largest float lets the first measured distance replace it.
  std::vector<float> closest(waypoints.size(), std::numeric_limits<float>::max());
  Vec3 previous = position.value;
  float longest_step = 0;
  TweenPath(position.Getter(), position.Setter(), waypoints, 2.f, GetParam())
      .SetEase(Ease::Linear)
      .OnUpdate([&] {
        for (size_t i = 0; i < waypoints.size(); ++i) {
          closest[i] = std::min(closest[i], (position.value - waypoints[i]).Length());
        }
        longest_step = std::max(longest_step, (position.value - previous).Length());
        previous = position.value;
      });
  // The move takes 2000 steps; the other 100 absorb rounding and show that the position stays on
  // the last waypoint.
  StepFrames(tweens, 0.001f, 2100);
  // Steps of 1/2000 of a path about 36 long are 0.018 long when the speed is even.
  for (size_t i = 0; i < waypoints.size(); ++i) EXPECT_LT(closest[i], 0.02f) << "waypoint " << i;
  // A curve sampled by its raw parameter would speed up and slow down between waypoints, and its
  // longest step would stand out here.
  EXPECT_LT(longest_step, 0.03f);
  EXPECT_EQ(position.value, waypoints.back());
}

INSTANTIATE_TEST_SUITE_P(Tween, PathMove, ::testing::Values(PathType::Linear, PathType::CatmullRom),
                         [](const auto& info) {
                           return info.param == PathType::Linear ? "Linear" : "CatmullRom";
                         });

TEST(PathMoveRules, StartsFromTheValueAtTheStartAndStaysOnTheSegments) {
  TweenManager tweens;
  Tracked<Vec3> position{Vec3{0, 0, 0}};
  const std::vector<Vec3> waypoints{{4, 0, 0}, {4, 4, 0}};
  tweens.Path(position.Getter(), position.Setter(), waypoints, 1.f)
      .SetDelay(0.5f)
      .SetEase(Ease::InOutSine);
  tweens.Update(0.25f);
  position.value = {0, 4, 0};  // moved before the delay ended: the path starts here
  // These 1.25 s cover the 0.25 s of delay still left and the 1 s move.
  for (int i = 0; i < 25; ++i) {
    tweens.Update(0.05f);
    // The position may be on either segment, so the nearer one counts. The first begins at (0, 4,
    // 0), which fails if the start was read at creation.
    const float off = std::min(DistanceToSegment(position.value, {0, 4, 0}, waypoints[0]),
                               DistanceToSegment(position.value, waypoints[0], waypoints[1]));
    EXPECT_LT(off, 1e-4f) << "step " << i;
  }
  EXPECT_EQ(position.value, waypoints.back());
}

TEST(PathMoveRules, RelativeWaypointsAndIncrementalLoopsShiftFromTheStart) {
  TweenManager tweens;
  Tracked<Vec3> position{Vec3{1, 1, 0}};
  // From (1, 1, 0) the relative waypoints become (3, 1, 0) and (3, 3, 0). The second loop is
  // shifted by end minus start, (2, 2, 0), so it ends on (5, 5, 0).
  tweens.Path(position.Getter(), position.Setter(), {{2, 0, 0}, {2, 2, 0}}, 1.f)
      .SetRelative()
      .SetLoops(2, LoopType::Incremental);
  tweens.Update(1.f);
  EXPECT_LT(Difference(position.value, Vec3{3, 3, 0}), 1e-5f);
  tweens.Update(1.f);
  EXPECT_EQ(position.value, Vec3(5, 5, 0));
}

}  // namespace
}  // namespace engine
