#include "engine/ui/graphic.h"

#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"

namespace engine {

namespace {

Vec2 RotateAbout(Vec2 p, Vec2 centre, float degrees) {
  const float radians = degrees * std::numbers::pi_v<float> / 180.f;
  const float c = std::cos(radians), s = std::sin(radians);
  const Vec2 d = p - centre;
  return centre + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
}

}  // namespace

bool Graphic::ContainsPoint(Vec2 canvas_point) const {
  const RectTransform& t = transform();
  const Rect rect = t.WorldRect();
  const float turn = t.WorldRotationZ();
  if (turn == 0) return rect.Contains(canvas_point);
  // Drawn as: the laid-out rectangle, its pivot swung about each rotated ancestor's pivot
  // (nearest first), turned by the world rotation about that pivot. Undo that on the point.
  const Vec2 pivot = t.WorldPosition();
  Vec2 swung = pivot;
  for (const GameObject* a = gameObject()->parent(); a; a = a->parent()) {
    const float degrees = a->transform().localRotationZ;
    if (degrees != 0) swung = RotateAbout(swung, a->transform().WorldPosition(), degrees);
  }
  return rect.Contains(RotateAbout(canvas_point, swung, -turn) + (pivot - swung));
}

}  // namespace engine
