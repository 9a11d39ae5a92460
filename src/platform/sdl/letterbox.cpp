#include "platform/sdl/letterbox.h"

#include <algorithm>

namespace platform::sdl {

float Letterbox::scale() const {
  if (canvas.x <= 0 || canvas.y <= 0) return 1;
  return std::max(0.f, std::min(window.x / canvas.x, window.y / canvas.y));
}

engine::Rect Letterbox::viewport() const {
  const float s = scale();
  const float w = canvas.x * s, h = canvas.y * s;
  return {(window.x - w) / 2, (window.y - h) / 2, w, h};
}

engine::Vec2 Letterbox::WindowToCanvas(engine::Vec2 p) const {
  const float s = scale();
  if (s <= 0) return {0, 0};
  const engine::Rect v = viewport();
  return {(p.x - v.x) / s, canvas.y - (p.y - v.y) / s};
}

engine::Vec2 Letterbox::CanvasToWindow(engine::Vec2 p) const {
  const float s = scale();
  const engine::Rect v = viewport();
  return {v.x + p.x * s, v.y + (canvas.y - p.y) * s};
}

}  // namespace platform::sdl
