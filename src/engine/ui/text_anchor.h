#pragma once
// Where text sits in its rectangle, and where a layout puts its children: nine anchor points.
#include "engine/math.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Horizontal and vertical position of an anchor as fractions: 0 = left/bottom, 1 = right/top.
Vec2 AnchorFraction(TextAnchor anchor);

}  // namespace engine
