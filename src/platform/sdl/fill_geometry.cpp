/*
 * Works out which part of a partly filled image to draw: a cropped rectangle with matching texture
 * coordinates for straight fills, a polygon for radial ones.
 */
#include "platform/sdl/fill_geometry.h"

#include <array>
#include <cmath>
#include <numbers>

namespace platform::sdl {

using engine::Rect;
using engine::Vec2;

FillPart LinearFill(Rect rect, engine::Image::FillMethod method, float amount) {
  const float a = engine::Clamp01(amount);
  FillPart part{rect};
  if (method == engine::Image::FillMethod::Horizontal) {
    part.rect.w = rect.w * a;
    part.u1 = a;
  } else if (method == engine::Image::FillMethod::Vertical) {
    part.rect.h = rect.h * a;  // from the bottom up, i.e. the lower part of the texture
    // An amount of 0.25 keeps the bottom quarter of the rectangle and samples v from 0.75 to 1.
    part.v0 = 1 - a;
  }
  return part;
}

std::vector<Vec2> RadialFillFan(Rect rect, float amount) {
  const float a = engine::Clamp01(amount);
  if (a <= 0 || rect.w <= 0 || rect.h <= 0) return {};
  constexpr float kTurn = 2 * std::numbers::pi_v<float>;
  const Vec2 c = rect.Center();
  const float hw = rect.w / 2, hh = rect.h / 2;
  // Where a ray at angle t (clockwise from straight up) leaves the rectangle.
  auto edge = [&](float t) {
    const Vec2 d{std::sin(t), std::cos(t)};
    // A ray along an axis never meets the sides parallel to it, so that distance is infinite and
    // the other one wins.
    const float sx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : INFINITY;
    const float sy = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : INFINITY;
    return c + d * std::min(sx, sy);
  };
  const float corner = std::atan2(hw, hh);  // top-right corner's angle
  const std::array<float, 4> corners{corner, kTurn / 2 - corner, kTurn / 2 + corner,
                                     kTurn - corner};
  const float end = a * kTurn;
  std::vector<Vec2> fan{c, edge(0)};
  for (float t : corners)
    if (t < end)
      fan.push_back(
          c + Vec2{t < kTurn / 2 ? hw : -hw, (t < kTurn / 4 || t > 3 * kTurn / 4) ? hh : -hh});
  fan.push_back(edge(end));
  return fan;
}

}  // namespace platform::sdl
