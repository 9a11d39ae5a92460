// TimeToNextEvent: the jumps a fast-forward clock makes must land on every delay end, loop end and
// completion, and a clock that only makes those jumps must see the same values as a frame loop.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/tween.h"
#include "tween_test_support.h"

namespace engine {
namespace {

using tween_test::StepFrames;
using tween_test::Tracked;

class TweenTiming : public ::testing::Test {
 protected:
  TweenManager tweens;
  Tracked<float> x;

  Tween LinearTo(float end, float duration) {
    return tweens.To<float>(x.Getter(), x.Setter(), end, duration).SetEase(Ease::Linear);
  }

  // Jumps from event to event until nothing is left; returns the jump sizes.
  std::vector<float> FastForward(int limit = 100) {
    std::vector<float> jumps;
    while (auto next = tweens.TimeToNextEvent()) {
      if (static_cast<int>(jumps.size()) == limit) break;
      jumps.push_back(*next);
      tweens.Update(*next);
    }
    return jumps;
  }
};

TEST_F(TweenTiming, NothingLiveMeansNoEvent) {
  EXPECT_FALSE(tweens.TimeToNextEvent().has_value());
  Tween t = LinearTo(1.f, 1.f);
  t.Pause();
  EXPECT_FALSE(tweens.TimeToNextEvent().has_value());
  t.Kill();
  EXPECT_FALSE(tweens.TimeToNextEvent().has_value());
}

TEST_F(TweenTiming, DelayThenEachLoopThenTheEnd) {
  LinearTo(1.f, 1.f).SetDelay(0.5f).SetLoops(2);
  EXPECT_FLOAT_EQ(*tweens.TimeToNextEvent(), 0.5f);
  tweens.Update(0.2f);
  EXPECT_FLOAT_EQ(*tweens.TimeToNextEvent(), 0.3f);
  tweens.Update(0.5f);  // started 0.2 s ago
  EXPECT_FLOAT_EQ(*tweens.TimeToNextEvent(), 0.8f);
  tweens.Update(1.f);  // 0.2 s into the second loop
  EXPECT_FLOAT_EQ(*tweens.TimeToNextEvent(), 0.8f);
  tweens.Update(0.8f);
  EXPECT_EQ(x.value, 1.f);
  EXPECT_FALSE(tweens.TimeToNextEvent().has_value());
}

TEST_F(TweenTiming, TheEarliestTweenWins) {
  LinearTo(1.f, 3.f);
  tweens.DelayedCall(0.75f, [] {});
  LinearTo(1.f, 2.f).SetDelay(0.5f);
  EXPECT_FLOAT_EQ(*tweens.TimeToNextEvent(), 0.f);  // the first one has not started yet
  tweens.Update(0.f);
  EXPECT_FLOAT_EQ(*tweens.TimeToNextEvent(), 0.5f);
}

TEST_F(TweenTiming, FastForwardLandsOnEveryEventDespiteRounding) {
  // 0.1, 0.3 and 0.7 are not exact in binary; each event must still be reached in one jump.
  int completes = 0, starts = 0;
  LinearTo(3.f, 0.3f).SetDelay(0.1f).SetLoops(3, LoopType::Incremental).OnStart([&] { ++starts; });
  tweens.DelayedCall(0.7f, [&] { ++completes; });
  const std::vector<float> jumps = FastForward();
  // delay end (0.1), loop ends at 0.4 and 0.7 (with the delayed call), the end at 1.0.
  ASSERT_EQ(jumps.size(), 4u);
  EXPECT_NEAR(jumps[0], 0.1f, 1e-6f);
  EXPECT_NEAR(jumps[1], 0.3f, 1e-6f);
  EXPECT_NEAR(jumps[2], 0.3f, 1e-6f);
  EXPECT_NEAR(jumps[3], 0.3f, 1e-6f);
  EXPECT_EQ(x.value, 9.f);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTiming, FastForwardAndFrameStepsAgree) {
  tween_test::Tracked<float> framed;
  TweenManager frame_loop;
  for (TweenManager* m : {&tweens, &frame_loop}) {
    tween_test::Tracked<float>& v = m == &tweens ? x : framed;
    m->To<float>(v.Getter(), v.Setter(), 5.f, 0.4f)
        .SetDelay(0.25f)
        .SetLoops(5, LoopType::Yoyo)
        .SetEase(Ease::InOutCubic);
  }
  FastForward();
  StepFrames(frame_loop, 1.f / 60, 200);
  EXPECT_EQ(x.value, 5.f);
  EXPECT_EQ(framed.value, 5.f);
  EXPECT_EQ(tweens.LiveCount(), 0u);
  EXPECT_EQ(frame_loop.LiveCount(), 0u);
}

TEST_F(TweenTiming, EndlessLoopsAlwaysHaveANextEvent) {
  LinearTo(1.f, 0.25f).SetLoops(-1, LoopType::Yoyo);
  const std::vector<float> jumps = FastForward(41);
  ASSERT_EQ(jumps.size(), 41u);
  for (size_t i = 1; i < jumps.size(); ++i) EXPECT_NEAR(jumps[i], 0.25f, 1e-6f) << i;
  EXPECT_EQ(x.value, 0.f);  // 40 whole loops: at the start of a forward loop
}

}  // namespace
}  // namespace engine
