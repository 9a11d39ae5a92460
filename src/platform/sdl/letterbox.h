#pragma once
// The design canvas (1280 x 720, y up) shown whole and centred in a window of any size, with
// bars on the sides that do not match its aspect ratio. Pure arithmetic, shared by drawing and
// input so that a click lands where the pixel under it was drawn.
#include "engine/math.h"

namespace platform::sdl {

struct Letterbox {
  engine::Vec2 canvas{1280, 720};
  engine::Vec2 window{1280, 720};

  float scale() const;
  // The canvas's place in the window, in window coordinates (y down, origin top-left).
  engine::Rect viewport() const;
  // A window point (y down) to a canvas point (y up); points on the bars fall outside the canvas.
  engine::Vec2 WindowToCanvas(engine::Vec2 window_point) const;
  engine::Vec2 CanvasToWindow(engine::Vec2 canvas_point) const;
};

}  // namespace platform::sdl
