#pragma once
// Where the design canvas (1280 x 720, y up) sits in a window: a scale and the window position
// of the canvas's top-left corner. Shared by drawing and input, so that a click lands where the
// pixel under it was drawn. Letterbox() is the default: the canvas whole and centred, with bars
// on the sides that do not match its aspect ratio; a CanvasScaler in the scene may choose
// another mapping.
#include "engine/math.h"

namespace platform::sdl {

struct CanvasMapping {
  engine::Vec2 canvas{1280, 720};
  float scale = 1;      // window pixels per canvas unit
  engine::Vec2 offset;  // window position (y down) of the canvas's top-left corner

  // The canvas's place in the window, in window coordinates (y down, origin top-left).
  engine::Rect viewport() const { return {offset.x, offset.y, canvas.x * scale, canvas.y * scale}; }
  // A window point (y down) to a canvas point (y up); points on the bars fall outside the canvas.
  engine::Vec2 WindowToCanvas(engine::Vec2 window_point) const;
  engine::Vec2 CanvasToWindow(engine::Vec2 canvas_point) const;
};

// The canvas as large as fits in the window, centred.
CanvasMapping Letterbox(engine::Vec2 canvas, engine::Vec2 window);

}  // namespace platform::sdl
