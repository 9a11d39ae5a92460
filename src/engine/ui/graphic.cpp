#include "engine/ui/graphic.h"

#include "engine/core/rect_transform.h"

namespace engine {

bool Graphic::ContainsPoint(Vec2 canvas_point) const {
  return transform().WorldRect().Contains(canvas_point);
}

}  // namespace engine
