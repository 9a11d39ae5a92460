// The parts of filled images that are shown.
#include "platform/sdl/fill_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Image;
using engine::Rect;
using engine::Vec2;
using platform::sdl::LinearFill;
using platform::sdl::RadialFillFan;

TEST(LinearFill, GrowsFromLeftAndBottom) {
  const Rect r{10, 20, 200, 100};
  const auto h = LinearFill(r, Image::FillMethod::Horizontal, 0.25f);
  EXPECT_EQ(h.rect, (Rect{10, 20, 50, 100}));
  EXPECT_FLOAT_EQ(h.u1, 0.25f);
  EXPECT_FLOAT_EQ(h.v0, 0);
  EXPECT_FLOAT_EQ(h.v1, 1);
  const auto v = LinearFill(r, Image::FillMethod::Vertical, 0.25f);
  EXPECT_EQ(v.rect, (Rect{10, 20, 200, 25}));
  // The bottom quarter of the picture: v runs from the top of the texture.
  EXPECT_FLOAT_EQ(v.v0, 0.75f);
  EXPECT_FLOAT_EQ(v.v1, 1);
  const auto none = LinearFill(r, Image::FillMethod::None, 0.25f);
  EXPECT_EQ(none.rect, r);
  EXPECT_EQ(LinearFill(r, Image::FillMethod::Horizontal, 3).rect, r);
  EXPECT_FLOAT_EQ(LinearFill(r, Image::FillMethod::Horizontal, -1).rect.w, 0);
}

float FanArea(const std::vector<Vec2>& fan) {
  float area = 0;
  for (size_t i = 1; i + 1 < fan.size(); ++i) {
    const Vec2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
    area += std::abs(a.x * b.y - a.y * b.x) / 2;
  }
  return area;
}

TEST(RadialFill, CoversItsShareOfTheRectangle) {
  const Rect r{100, 50, 300, 120};  // not square: corners are not at the diagonals' angles
  for (float amount : {0.25f, 0.5f, 0.75f, 1.f}) {
    SCOPED_TRACE(amount);
    EXPECT_NEAR(FanArea(RadialFillFan(r, amount)), amount * r.w * r.h, 0.5f);
  }
  EXPECT_TRUE(RadialFillFan(r, 0).empty());
  EXPECT_TRUE(RadialFillFan({0, 0, 0, 10}, 1).empty());
}

TEST(RadialFill, StartsAtTwelveAndTurnsClockwise) {
  const Rect r{0, 0, 200, 200};
  const auto fan = RadialFillFan(r, 0.1f);
  ASSERT_EQ(fan.size(), 3u);
  EXPECT_EQ(fan[0], (Vec2{100, 100}));
  EXPECT_NEAR(fan[1].x, 100, 1e-3);
  EXPECT_NEAR(fan[1].y, 200, 1e-3);
  // A tenth of a turn (36 degrees) ends on the top edge, right of centre.
  EXPECT_NEAR(fan[2].x, 100 + 100 * std::tan(0.2f * 3.14159265f), 1e-2);
  EXPECT_NEAR(fan[2].y, 200, 1e-3);
  // A full turn passes every corner and ends where it began.
  const auto full = RadialFillFan(r, 1);
  ASSERT_EQ(full.size(), 7u);
  EXPECT_NEAR(full.back().x, 100, 1e-3);
  EXPECT_NEAR(full.back().y, 200, 1e-3);
}

}  // namespace
