/*
 * Checks how a 1280 x 720 canvas is fitted into windows of other shapes, and how points convert
 * between the two. Each case gives the scaler a mode, a match value and a window size, then
 * compares the resulting scale and offset with worked values. The same cases also run the corner
 * mapping and the round trip. Canvas y grows upwards and window y downwards, so each conversion
 * flips it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/canvas_scaler.h"

using engine::CanvasScaler;
using engine::Vec2;

namespace {

struct WindowCase {
  const char* what;
  CanvasScaler::ScreenMatchMode mode;
  // In the MatchWidthOrHeight cases 0 fits the width, 1 fits the height and values between blend
  // the two. The Letterbox cases leave it at 0.
  float match;
  Vec2 window;
  float scale;
  // Positive values are bars; negative ones mean that the canvas sticks out of the window and is
  // cropped.
  Vec2 offset;  // window position of the canvas's top-left corner
};

void PrintTo(const WindowCase& c, std::ostream* os) {
  *os << c.what;
}

class CanvasScalerTest : public ::testing::TestWithParam<WindowCase> {
 protected:
  CanvasScalerTest() {
    scaler.screenMatchMode = GetParam().mode;
    scaler.matchWidthOrHeight = GetParam().match;
    // Comes after the mode and match are set, because the scale and offset are computed from them
    // here.
    scaler.ScaleFor(GetParam().window.x, GetParam().window.y);
  }
  CanvasScaler scaler;
};

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_P(CanvasScalerTest, ScalesAndCentresTheCanvas) {
  EXPECT_NEAR(scaler.current().scale, GetParam().scale, 1e-5f);
  ExpectNear(scaler.current().offset, GetParam().offset);
}

TEST_P(CanvasScalerTest, CanvasCornersLandOnTheViewportCornersWithYFlipped) {
  const float s = GetParam().scale;
  const Vec2 o = GetParam().offset;
  ExpectNear(scaler.CanvasToWindow({0, 720}), o);                         // top-left
  // Bottom-left has the larger window y. In the square window it is 218.75 + 720 * 0.78125 =
  // 781.25.
  ExpectNear(scaler.CanvasToWindow({0, 0}), {o.x, o.y + 720 * s});        // bottom-left
  ExpectNear(scaler.CanvasToWindow({1280, 720}), {o.x + 1280 * s, o.y});  // top-right
  ExpectNear(scaler.CanvasToWindow({640, 360}), GetParam().window / 2);   // centre on centre
}

TEST_P(CanvasScalerTest, RoundTripsBetweenCanvasAndWindow) {
  // The last point lies outside the canvas: conversion must not clamp.
  for (Vec2 p : {Vec2{0, 0}, Vec2{1280, 720}, Vec2{12.5f, 700}, Vec2{999, 1}, Vec2{-40, 800}}) {
    ExpectNear(scaler.WindowToCanvas(scaler.CanvasToWindow(p)), p);
    ExpectNear(scaler.CanvasToWindow(scaler.WindowToCanvas(p)), p);
  }
}

using Mode = CanvasScaler::ScreenMatchMode;
// Letterbox takes the smaller ratio: for 1000 x 1000 that is 1000 / 1280 = 0.78125, giving a
// height of 562.5 and bars of (1000 - 562.5) / 2 = 218.75. Matching the width of 2560 x 1080 gives
// scale 2 and height 1440, so 180 is cut off at each end. Half way is sqrt(2 * 1.5) = 1.7320508.
INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasScalerTest,
    ::testing::Values(
        WindowCase{"design size", Mode::Letterbox, 0, {1280, 720}, 1, {0, 0}},
        WindowCase{"full HD", Mode::Letterbox, 0, {1920, 1080}, 1.5f, {0, 0}},
        WindowCase{"square: bars above and below",
                   Mode::Letterbox,
                   0,
                   {1000, 1000},
                   0.78125f,
                   {0, 218.75f}},
        WindowCase{
            "ultra-wide: bars left and right", Mode::Letterbox, 0, {2560, 1080}, 1.5f, {320, 0}},
        WindowCase{"match height on ultra-wide",
                   Mode::MatchWidthOrHeight,
                   1,
                   {2560, 1080},
                   1.5f,
                   {320, 0}},
        WindowCase{"match width on ultra-wide crops",
                   Mode::MatchWidthOrHeight,
                   0,
                   {2560, 1080},
                   2,
                   {0, -180}},
        WindowCase{"half way is the geometric mean",
                   Mode::MatchWidthOrHeight,
                   0.5f,
                   {2560, 1080},
                   1.7320508f,
                   {1280 - 640 * 1.7320508f, 540 - 360 * 1.7320508f}}));

// The points are window positions. The canvas fills y 218.75..781.25, so 100 and 900 fall into the
// bars.
TEST(CanvasScalerBars, OnlyTheCanvasAreaShowsTheCanvas) {
  CanvasScaler scaler;
  scaler.ScaleFor(1000, 1000);
  EXPECT_FALSE(scaler.ShowsCanvas({500, 100}));  // the top bar
  EXPECT_TRUE(scaler.ShowsCanvas({500, 500}));
  EXPECT_FALSE(scaler.ShowsCanvas({500, 900}));  // the bottom bar
}

}  // namespace
