/*
 * Works out one scale and offset for a window, then converts points both ways with them. ScaleFor
 * must run after a change of window or reference size, because the conversions use the stored
 * result.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

CanvasScale CanvasScaler::ScaleFor(float windowWidth, float windowHeight) {
  window_ = {windowWidth, windowHeight};
  const Vec2 ref = referenceResolution;
  CanvasScale s;
  if (ref.x <= 0 || ref.y <= 0 || windowWidth <= 0 || windowHeight <= 0) {
    current_ = s;  // nothing sensible to fit: identity
    return s;
  }
  const float by_width = windowWidth / ref.x, by_height = windowHeight / ref.y;
  if (screenMatchMode == ScreenMatchMode::Letterbox) {
    s.scale = std::min(by_width, by_height);
  } else {
    const float mix = Clamp01(matchWidthOrHeight);
    // Mixing logarithms balances enlarging against shrinking: factors 2 and 0.5 at mix 0.5 give
    // scale 1, where a plain average would give 1.25.
    s.scale = std::exp2(Lerp(std::log2(by_width), std::log2(by_height), mix));
  }
  // A 1600 x 720 window with a 1280 x 720 canvas, letterboxed, gets scale 1 and offset (160, 0).
  // The offset is negative where the canvas overflows the window.
  s.offset = {(windowWidth - ref.x * s.scale) / 2, (windowHeight - ref.y * s.scale) / 2};
  current_ = s;
  return s;
}

Vec2 CanvasScaler::CanvasToWindow(Vec2 canvas) const {
  const CanvasScale& s = current_;
  // Subtracting from the reference height flips y, so canvas y = 0 lands on the canvas's bottom
  // edge in the window.
  return {s.offset.x + canvas.x * s.scale,
          s.offset.y + (referenceResolution.y - canvas.y) * s.scale};
}

Vec2 CanvasScaler::WindowToCanvas(Vec2 window) const {
  const CanvasScale& s = current_;
  return {(window.x - s.offset.x) / s.scale,
          referenceResolution.y - (window.y - s.offset.y) / s.scale};
}

bool CanvasScaler::ShowsCanvas(Vec2 window) const {
  const Vec2 c = WindowToCanvas(window);
  return c.x >= 0 && c.y >= 0 && c.x <= referenceResolution.x && c.y <= referenceResolution.y;
}

}  // namespace engine
