#pragma once
// Something drawn on the canvas: a coloured rectangle of its RectTransform. Graphics are what the
// event system ray-casts against; raycastTarget = false lets pointers pass through.
#include "engine/core/component.h"
#include "engine/math.h"

namespace engine {

class Graphic : public Behaviour {
 public:
  Graphic() { AddKind(kGraphicKind); }
  Color color = Color::White();
  bool raycastTarget = true;

  // Whether a canvas point lies on this graphic as drawn: its laid-out rectangle with its pivot
  // swung about each rotated ancestor's pivot, turned by its world rotation about that pivot.
  virtual bool ContainsPoint(Vec2 canvas_point) const;
};

}  // namespace engine
