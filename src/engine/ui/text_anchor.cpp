/*
 * Maps an anchor to fractions through its place in a three-by-three grid, listed from the top row
 * down.
 */
#include "engine/ui/text_anchor.h"

namespace engine {

Vec2 AnchorFraction(TextAnchor anchor) {
  const int index = static_cast<int>(anchor);
  const float column = static_cast<float>(index % 3) / 2.f;
  // The integer division picks the row: LowerRight is 8, so 1 - 2 / 2 = 0, the bottom.
  const float row = 1.f - static_cast<float>(index / 3) / 2.f;
  return {column, row};
}

}  // namespace engine
