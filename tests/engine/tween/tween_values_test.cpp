// What value a tween writes: end values, easing, delay, relative ends and the three loop types.
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/tween.h"
#include "tween_test_support.h"

namespace engine {
namespace {

using tween_test::StepFrames;
using tween_test::Tracked;

// Start and end values chosen so that start + (end - start) * 1 is not exactly `end` in floats.
template <class T>
struct Endpoints;
// One specialization for each tested type; a type added to ValueTypes needs its own.
template <>
struct Endpoints<float> {
  static float Start() { return 0.1f; }
  static float End() { return 0.7f; }
};
template <>
struct Endpoints<Vec2> {
  static Vec2 Start() { return {0.1f, -3.3f}; }
  static Vec2 End() { return {0.7f, 11.9f}; }
};
template <>
struct Endpoints<Vec3> {
  static Vec3 Start() { return {0.1f, 0.2f, 0.3f}; }
  static Vec3 End() { return {0.7f, -0.9f, 1e4f / 3}; }
};
template <>
struct Endpoints<Color> {
  static Color Start() { return Color::Hex(0x336699); }
  static Color End() { return {0.7f, 0.1f, 0.3f, 0.35f}; }
};

// The base class depends on T, so the typed tests reach its members through this->, and the call
// to To needs the template keyword.
template <class T>
class EveryValueType : public ::testing::Test {
 protected:
  TweenManager tweens;
  Tracked<T> value{Endpoints<T>::Start()};
};

using ValueTypes = ::testing::Types<float, Vec2, Vec3, Color>;
TYPED_TEST_SUITE(EveryValueType, ValueTypes);

TYPED_TEST(EveryValueType, LandsExactlyOnTheEndAfterUnevenSteps) {
  // OutBack passes the end before it settles and InOutElastic swings around both ends, so an exact
  // landing cannot come from the plain linear formula alone.
  for (Ease ease : {Ease::Linear, Ease::OutBack, Ease::InOutElastic}) {
    this->value.value = Endpoints<TypeParam>::Start();
    this->tweens
        .template To<TypeParam>(this->value.Getter(), this->value.Setter(),
                                Endpoints<TypeParam>::End(), 1.f)
        .SetEase(ease);
    // The eighth step finishes the tween if seven fall just short of 1 s.
    StepFrames(this->tweens, 1.f / 7, 8);  // seven sevenths do not add up to exactly 1 in floats
    EXPECT_EQ(this->value.value, Endpoints<TypeParam>::End()) << EaseName(ease);
    EXPECT_EQ(this->tweens.LiveCount(), 0u);
  }
}

TYPED_TEST(EveryValueType, LinearHalfwayIsTheMidpoint) {
  this->tweens
      .template To<TypeParam>(this->value.Getter(), this->value.Setter(),
                              Endpoints<TypeParam>::End(), 2.f)
      .SetEase(Ease::Linear);
  this->tweens.Update(1.f);
  const TypeParam expected = Lerp(Endpoints<TypeParam>::Start(), Endpoints<TypeParam>::End(), 0.5f);
  // The tolerance is this wide because the z value of Vec3 runs up to about 3333, where floats are
  // coarser. The check after it makes sure that the value has moved at all.
  EXPECT_LT(tween_test::Difference(this->value.value, expected), 1e-3f);
  EXPECT_GT(tween_test::Difference(this->value.value, Endpoints<TypeParam>::Start()), 0.1f);
}

TYPED_TEST(EveryValueType, ZeroDurationLandsOnTheEndAtTheFirstStep) {
  this->tweens.template To<TypeParam>(this->value.Getter(), this->value.Setter(),
                                      Endpoints<TypeParam>::End(), 0.f);
  EXPECT_EQ(this->value.writes, 0);  // nothing happens before the manager steps
  // A step of zero is enough to start and finish the tween, so progress must not be computed as 0
  // / 0.
  this->tweens.Update(0.f);
  EXPECT_EQ(this->value.value, Endpoints<TypeParam>::End());
}

// Tweens are made through the manager itself, so no current manager is needed. x starts at 0
// unless a test sets it.
class TweenValues : public ::testing::Test {
 protected:
  TweenManager tweens;
  Tracked<float> x;

  Tween LinearTo(float end, float duration) {
    return tweens.To<float>(x.Getter(), x.Setter(), end, duration).SetEase(Ease::Linear);
  }
};

TEST_F(TweenValues, EaseShapesTheProgress) {
  tweens.To<float>(x.Getter(), x.Setter(), 8.f, 1.f).SetEase(Ease::InQuad);
  tweens.Update(0.5f);
  // InQuad at 0.5 is 0.25, and 0.25 of 8 is 2.
  EXPECT_FLOAT_EQ(x.value, 2.f);
}

TEST_F(TweenValues, DefaultEaseIsOutQuad) {
  tweens.To<float>(x.Getter(), x.Setter(), 4.f, 1.f);
  tweens.Update(0.5f);
  // OutQuad at 0.5 is 0.75, and 0.75 of 4 is 3; a linear default would give 2.
  EXPECT_FLOAT_EQ(x.value, 3.f);
}

TEST_F(TweenValues, DelayPostponesTheStartAndTheStartValueIsReadAfterIt) {
  x.value = 1;
  LinearTo(11.f, 1.f).SetDelay(0.5f);
  tweens.Update(0.25f);
  EXPECT_EQ(x.reads, 0);
  EXPECT_EQ(x.writes, 0);
  x.value = 3;          // moved by someone else while the tween waits
  tweens.Update(0.5f);  // 0.25 s past the delay
  EXPECT_EQ(x.reads, 1);
  // The tween runs from 3 to 11 and is a quarter done, which gives 5. A start read at creation
  // would give 3.5.
  EXPECT_FLOAT_EQ(x.value, 3 + 8 * 0.25f);
  tweens.Update(0.75f);
  EXPECT_EQ(x.value, 11.f);
  EXPECT_EQ(x.reads, 1);
}

TEST_F(TweenValues, WithoutDelayTheStartValueIsReadAtTheFirstStep) {
  x.value = 1;
  LinearTo(5.f, 1.f);
  x.value = 3;
  tweens.Update(0.5f);
  // Halfway from 3 to 5 is 4; with the value at creation, 1, it would be 3.
  EXPECT_FLOAT_EQ(x.value, 4.f);
}

TEST_F(TweenValues, RelativeEndIsAnOffsetFromTheStart) {
  x.value = 10;
  LinearTo(-4.f, 1.f).SetRelative().SetDelay(0.1f);
  // The offset applies to the value found when the delay ends, so the result is 20 - 4 = 16 and
  // not 10 - 4 = 6.
  x.value = 20;
  StepFrames(tweens, 0.5f, 3);
  EXPECT_EQ(x.value, 16.f);
}

struct LoopCase {
  LoopType type;
  int loops;
  float elapsed;  // seconds played of 1 s loops that go from 0 to 2
  float expected;
};

std::string LoopCaseName(const ::testing::TestParamInfo<LoopCase>& info) {
  // Indexed by the enum's number, so the order here must match LoopType and a new type needs an
  // entry.
  static constexpr const char* kTypes[] = {"Restart", "Yoyo", "Incremental"};
  const LoopCase& c = info.param;
  // A minus sign is not allowed in a test name, so a negative count is written as a word. The
  // index keeps cases with the same type and count apart.
  return std::string(kTypes[static_cast<int>(c.type)]) + "_" +
         (c.loops < 0 ? std::string("Endless") : std::to_string(c.loops)) + "_" +
         std::to_string(info.index);
}

// Adds the parameter to the existing fixture through WithParamInterface, because TweenValues
// already derives from Test.
class Loops : public TweenValues, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, ValueAtTime) {
  const LoopCase& c = GetParam();
  LinearTo(2.f, 1.f).SetLoops(c.loops, c.type);
  // One large step must give the right value even when it crosses many loops or runs past the end.
  tweens.Update(c.elapsed);
  EXPECT_FLOAT_EQ(x.value, c.expected);
}

// Worked from whole loops and the remainder: the endless yoyo at 101.5 s has finished 101 loops,
// so it is halfway back from 2, at 1. The endless incremental one at 10.5 s has added 10 * 2 and
// is halfway through the next, 21. Cases at 9 s are long finished and show the resting value.
INSTANTIATE_TEST_SUITE_P(
    Tween, Loops,
    ::testing::Values(
        // Restart jumps back each loop and ends on the end value.
        LoopCase{LoopType::Restart, 3, 1.25f, 0.5f}, LoopCase{LoopType::Restart, 3, 2.5f, 1.f},
        LoopCase{LoopType::Restart, 2, 9.f, 2.f},
        // Yoyo comes back on odd loops: an even count ends at the start, an odd one at the end.
        LoopCase{LoopType::Yoyo, 4, 1.25f, 1.5f}, LoopCase{LoopType::Yoyo, 4, 2.5f, 1.f},
        LoopCase{LoopType::Yoyo, 2, 9.f, 0.f}, LoopCase{LoopType::Yoyo, 3, 9.f, 2.f},
        LoopCase{LoopType::Yoyo, -1, 101.5f, 1.f},
        // Incremental adds end - start every loop.
        LoopCase{LoopType::Incremental, 3, 1.5f, 3.f}, LoopCase{LoopType::Incremental, 3, 9.f, 6.f},
        LoopCase{LoopType::Incremental, -1, 10.5f, 21.f}),
    LoopCaseName);

TEST_F(TweenValues, IncrementalLoopsAccumulateFromTheStartValue) {
  x.value = 1;
  // Each loop adds 3 - 1 = 2, so four loops end on 1 + 8 = 9. They take 20 steps, and the other
  // five must not add a further loop.
  LinearTo(3.f, 0.5f).SetLoops(4, LoopType::Incremental);
  StepFrames(tweens, 0.1f, 25);
  EXPECT_EQ(x.value, 9.f);
}

TEST_F(TweenValues, YoyoLoopsStepByStep) {
  LinearTo(1.f, 1.f).SetLoops(2, LoopType::Yoyo);
  std::vector<float> seen;
  for (int i = 0; i < 8; ++i) {
    tweens.Update(0.25f);
    seen.push_back(x.value);
  }
  // The fourth step falls on the turning point and shows the full end value before the way back
  // begins.
  const std::vector<float> expected{0.25f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.25f, 0.f};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-6f) << i;
  EXPECT_EQ(x.value, 0.f);
}

TEST_F(TweenValues, InfiniteLoopsNeverComplete) {
  bool completed = false;
  Tween t = LinearTo(1.f, 0.5f).SetLoops(-1).OnComplete([&] { completed = true; });
  StepFrames(tweens, 0.3f, 1000);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(completed);
  // 1000 steps of 0.3 s are 300 s, or 600 loops of 0.5 s.
  EXPECT_EQ(t.CompletedLoops(), 600);
}

TEST_F(TweenValues, PausedTweenHoldsAndResumes) {
  Tween t = LinearTo(1.f, 1.f);
  tweens.Update(0.25f);
  t.Pause();
  // Time that passes during the pause is dropped, not caught up: after Play the next 0.25 s leads
  // to 0.5, and Elapsed agrees.
  tweens.Update(10.f);
  EXPECT_FLOAT_EQ(x.value, 0.25f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  tweens.Update(0.25f);
  EXPECT_FLOAT_EQ(x.value, 0.5f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
}

TEST_F(TweenValues, BadArgumentsAreRejected) {
  EXPECT_THROW(tweens.To<float>(nullptr, x.Setter(), 1.f, 1.f), std::invalid_argument);
  EXPECT_THROW(tweens.To<float>(x.Getter(), nullptr, 1.f, 1.f), std::invalid_argument);
  EXPECT_THROW(tweens.To<float>(x.Getter(), x.Setter(), 1.f, -1.f), std::invalid_argument);
  // NaN needs its own case because a check such as duration < 0 is false for it.
  EXPECT_THROW(tweens.To<float>(x.Getter(), x.Setter(), 1.f, NAN), std::invalid_argument);
  // Here the exception comes from SetDelay, after the tween has been made with valid arguments.
  EXPECT_THROW(LinearTo(1.f, 1.f).SetDelay(-0.1f), std::invalid_argument);
  EXPECT_THROW(tweens.DelayedCall(INFINITY, [] {}), std::invalid_argument);
}

TEST_F(TweenValues, NegativeOrNonFiniteStepsDoNotMoveTime) {
  Tween t = LinearTo(1.f, 1.f);
  tweens.Update(0.5f);
  // A negative step would rewind the tween, NaN would spoil its stored time for good, and an
  // infinite one would finish it. Each is ignored, so x stays at 0.5.
  tweens.Update(-3.f);
  tweens.Update(NAN);
  tweens.Update(INFINITY);
  EXPECT_FLOAT_EQ(x.value, 0.5f);
  EXPECT_TRUE(t.IsActive());
}

}  // namespace
}  // namespace engine
