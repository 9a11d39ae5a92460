/*
 * Fits the canvas into a window and converts points between the two, flipping y on the way.
 */
#include "platform/sdl/letterbox.h"

#include <algorithm>

namespace platform::sdl {

CanvasMapping Letterbox(engine::Vec2 canvas, engine::Vec2 window) {
  CanvasMapping m;
  m.canvas = canvas;
  if (canvas.x <= 0 || canvas.y <= 0 || window.x <= 0 || window.y <= 0) return m;
  // The tighter axis sets the scale: 1280 x 720 in 1920 x 1200 gives min(1.5, 1.67) = 1.5 and bars
  // of 60 above and below.
  m.scale = std::min(window.x / canvas.x, window.y / canvas.y);
  m.offset = {(window.x - canvas.x * m.scale) / 2, (window.y - canvas.y * m.scale) / 2};
  return m;
}

engine::Vec2 CanvasMapping::WindowToCanvas(engine::Vec2 p) const {
  if (scale <= 0) return {0, 0};
  return {(p.x - offset.x) / scale, canvas.y - (p.y - offset.y) / scale};
}

engine::Vec2 CanvasMapping::CanvasToWindow(engine::Vec2 p) const {
  return {offset.x + p.x * scale, offset.y + (canvas.y - p.y) * scale};
}

}  // namespace platform::sdl
