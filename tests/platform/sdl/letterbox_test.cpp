// Window <-> canvas mapping for windows of every shape.
#include "platform/sdl/letterbox.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Vec2;
using platform::sdl::CanvasMapping;
using platform::sdl::Letterbox;

struct Case {
  const char* name;
  Vec2 window;
  Rect viewport;  // where the canvas lands, window coordinates
};

// The scale is the smaller of the two window-to-canvas ratios and the rest is split evenly: for
// 1600 x 1200 it is min(1.25, 1.67) = 1.25, which leaves 1200 - 900 = 300, or 150 a side.
TEST(Letterbox, CanvasIsCentredAndWhole) {
  const Case cases[] = {
      {"design size", {1280, 720}, {0, 0, 1280, 720}},
      {"wider: bars left and right", {1920, 720}, {320, 0, 1280, 720}},
      {"taller: bars above and below", {1280, 1024}, {0, 152, 1280, 720}},
      {"half size", {640, 360}, {0, 0, 640, 360}},
      {"4:3 at 1600", {1600, 1200}, {0, 150, 1600, 900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto box = Letterbox({1280, 720}, c.window);
    const Rect v = box.viewport();
    EXPECT_FLOAT_EQ(v.x, c.viewport.x);
    EXPECT_FLOAT_EQ(v.y, c.viewport.y);
    EXPECT_FLOAT_EQ(v.w, c.viewport.w);
    EXPECT_FLOAT_EQ(v.h, c.viewport.h);
    // The canvas's lower-left corner is the viewport's bottom-left in the window (y down).
    const Vec2 origin = box.CanvasToWindow({0, 0});
    EXPECT_FLOAT_EQ(origin.x, c.viewport.x);
    EXPECT_FLOAT_EQ(origin.y, c.viewport.y + c.viewport.h);
    // The last point lies outside the canvas, so the mapping must not clamp in either direction.
    for (Vec2 p : {Vec2{0, 0}, Vec2{1280, 720}, Vec2{200, 150}, Vec2{-10, 800}}) {
      const Vec2 back = box.WindowToCanvas(box.CanvasToWindow(p));
      EXPECT_NEAR(back.x, p.x, 1e-3);
      EXPECT_NEAR(back.y, p.y, 1e-3);
    }
  }
}

// Window rows 50 and 1150 map to canvas y 800 and -80, so callers can tell a bar from the canvas
// by range alone.
TEST(Letterbox, BarsAreOutsideTheCanvas) {
  const auto box = Letterbox({1280, 720}, {1600, 1200});
  const Vec2 top_bar = box.WindowToCanvas({800, 50});
  EXPECT_GT(top_bar.y, 720);
  const Vec2 bottom_bar = box.WindowToCanvas({800, 1150});
  EXPECT_LT(bottom_bar.y, 0);
}

// A canvas fitted into no space has scale 0, and undoing that scale would divide by zero. The test
// asks only that the result is not NaN.
TEST(Letterbox, ZeroSizedWindowMapsNowhereBadly) {
  const auto box = Letterbox({1280, 720}, {0, 0});
  const Vec2 p = box.WindowToCanvas({10, 10});
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
}

}  // namespace
