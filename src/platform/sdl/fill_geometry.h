#pragma once
// The visible part of a filled image, in canvas space (y up). Horizontal fills grow from the left
// edge, vertical fills from the bottom, and Radial360 sweeps clockwise from twelve o'clock.
#include <vector>

#include "engine/math.h"
#include "engine/ui/image.h"

namespace platform::sdl {

// A part of a rectangle and the matching part of its texture (u, v in 0..1, v = 0 at the top).
struct FillPart {
  engine::Rect rect;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// For FillMethod None, Horizontal and Vertical; amounts outside 0..1 are clamped.
FillPart LinearFill(engine::Rect rect, engine::Image::FillMethod method, float amount);

// The outline of a radial fill: the centre, then points along the rectangle's edge from twelve
// o'clock clockwise to the fill's end, corners included, so that a triangle fan of
// (centre, p[i], p[i+1]) covers exactly the filled area. Empty for an amount of 0.
std::vector<engine::Vec2> RadialFillFan(engine::Rect rect, float amount);

}  // namespace platform::sdl
