#pragma once
// Clips the children of its object to the object's rectangle, for drawing and for pointers.
// The object's own graphic is the mask's shape; showMaskGraphic = false hides it but keeps it
// as a pointer target.
#include "engine/core/component.h"

namespace engine {

class GameObject;
class Graphic;

class Mask : public Behaviour {
 public:
  Mask() { AddKind(kMaskKind); }
  bool showMaskGraphic = true;
};

// The active, enabled mask on this object, if any.
const Mask* ActiveMask(const GameObject& object);
// A mask's own graphic that is not to be drawn.
bool IsHiddenMaskGraphic(const Graphic& graphic);

}  // namespace engine
