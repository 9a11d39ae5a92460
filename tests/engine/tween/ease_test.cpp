/*
 * Checks the easing curves from two sides. EveryEase runs general rules on each value from
 * AllEases: exact ends, clamped input, no jumps and a name that converts back. KnownPoints
 * compares chosen curves with values worked out by hand, which catches a smooth curve of the wrong
 * shape. The last two tests cover the name table itself.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace engine {
namespace {

class EveryEase : public ::testing::TestWithParam<Ease> {};

TEST_P(EveryEase, EndsAreExact) {
  EXPECT_EQ(Evaluate(GetParam(), 0.f), 0.f);
  EXPECT_EQ(Evaluate(GetParam(), 1.f), 1.f);
}

TEST_P(EveryEase, InputOutsideTheUnitRangeIsClamped) {
  EXPECT_EQ(Evaluate(GetParam(), -0.5f), 0.f);
  EXPECT_EQ(Evaluate(GetParam(), 1.5f), 1.f);
  // NaN compares false with everything, so a clamp built from comparisons can let it through; the
  // expected result here is the start of the curve.
  EXPECT_EQ(Evaluate(GetParam(), NAN), 0.f);
}

// A wrong constant in a piecewise curve (bounce, the InOut halves) shows up as a jump.
TEST_P(EveryEase, IsContinuousAndCloseToTheEnds) {
  constexpr int kSamples = 1000;
  float previous = Evaluate(GetParam(), 0.f);
  for (int i = 1; i <= kSamples; ++i) {
    const float value = Evaluate(GetParam(), static_cast<float>(i) / kSamples);
    // The limit must leave room for steep but correct curves. OutCirc rises from 0 to sqrt(1 -
    // 0.999 * 0.999), about 0.0447, in its first step of 0.001, so a tighter bound or fewer
    // samples would fail it.
    EXPECT_LT(std::fabs(value - previous), 0.05f) << "at t=" << static_cast<float>(i) / kSamples;
    previous = value;
  }
}

TEST_P(EveryEase, NameRoundTrips) {
  const std::string_view name = EaseName(GetParam());
  ASSERT_FALSE(name.empty());
  // An empty optional is unequal to any value, so a failed lookup fails here too.
  EXPECT_EQ(EaseFromName(name), GetParam());
}

// The curve names become test names, so they must be unique and hold only characters that
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Curves, EveryEase, ::testing::ValuesIn(AllEases()),
                         [](const auto& info) { return std::string(EaseName(info.param)); });

struct KnownPoint {
  Ease ease;
  float t;
  float expected;
};

class KnownPoints : public ::testing::TestWithParam<KnownPoint> {};

TEST_P(KnownPoints, MatchTheCurve) {
  const KnownPoint& p = GetParam();
  EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f) << EaseName(p.ease) << "(" << p.t << ")";
}

// Out curves mirror In curves as Out(t) = 1 - In(1 - t): InBounce at 0.5 is 1 - 0.765625 =
// 0.234375. The first half of an InOut curve is In(2t) / 2: InOutQuint at 0.25 is 0.03125 / 2 =
// 0.015625. Back and Elastic leave the 0 to 1 range on purpose, so results must not be clamped.
INSTANTIATE_TEST_SUITE_P(
    Curves, KnownPoints,
    ::testing::Values(
        KnownPoint{Ease::Linear, 0.3f, 0.3f}, KnownPoint{Ease::InQuad, 0.5f, 0.25f},
        KnownPoint{Ease::OutQuad, 0.5f, 0.75f}, KnownPoint{Ease::InOutQuad, 0.25f, 0.125f},
        KnownPoint{Ease::InCubic, 0.5f, 0.125f}, KnownPoint{Ease::OutCubic, 0.5f, 0.875f},
        KnownPoint{Ease::InQuart, 0.5f, 0.0625f}, KnownPoint{Ease::InQuint, 0.5f, 0.03125f},
        KnownPoint{Ease::InOutQuint, 0.25f, 0.015625f},
        KnownPoint{Ease::InSine, 0.5f, 1 - std::cos(3.14159265f / 4)},
        KnownPoint{Ease::OutSine, 0.5f, std::sin(3.14159265f / 4)},
        KnownPoint{Ease::InExpo, 0.5f, 0.03125f}, KnownPoint{Ease::OutExpo, 0.5f, 0.96875f},
        KnownPoint{Ease::InCirc, 0.6f, 0.2f}, KnownPoint{Ease::OutCirc, 0.4f, 0.8f},
        KnownPoint{Ease::InBack, 0.5f, -0.0876975f}, KnownPoint{Ease::OutBack, 0.5f, 1.0876975f},
        KnownPoint{Ease::OutElastic, 0.1f, 1.25f}, KnownPoint{Ease::InElastic, 0.9f, -0.25f},
        KnownPoint{Ease::OutBounce, 0.5f, 0.765625f}, KnownPoint{Ease::InBounce, 0.5f, 0.234375f},
        KnownPoint{Ease::OutBounce, 1.f, 1.f},
        // Every symmetric InOut curve passes through the middle.
        KnownPoint{Ease::InOutSine, 0.5f, 0.5f}, KnownPoint{Ease::InOutCubic, 0.5f, 0.5f},
        KnownPoint{Ease::InOutExpo, 0.5f, 0.5f}, KnownPoint{Ease::InOutCirc, 0.5f, 0.5f},
        KnownPoint{Ease::InOutBack, 0.5f, 0.5f}, KnownPoint{Ease::InOutElastic, 0.5f, 0.5f},
        KnownPoint{Ease::InOutBounce, 0.5f, 0.5f}));

TEST(EaseNames, AreTheEnumeratorNamesAndUnique) {
  // Adding or removing a curve changes this number, which must be updated with it.
  EXPECT_EQ(AllEases().size(), 31u);
  EXPECT_EQ(EaseName(Ease::OutBack), "OutBack");
  EXPECT_EQ(EaseName(Ease::InOutBounce), "InOutBounce");
  std::set<std::string_view> names;
  // The set drops duplicates, so two curves sharing a name make it smaller than the list.
  for (Ease e : AllEases()) names.insert(EaseName(e));
  EXPECT_EQ(names.size(), AllEases().size());
}

TEST(EaseNames, UnknownOrMiscasedNamesAreRejected) {
  EXPECT_FALSE(EaseFromName("").has_value());
  EXPECT_FALSE(EaseFromName("outback").has_value());
  EXPECT_FALSE(EaseFromName("OutBack ").has_value());
  EXPECT_FALSE(EaseFromName("Bounce").has_value());
}

}  // namespace
}  // namespace engine
