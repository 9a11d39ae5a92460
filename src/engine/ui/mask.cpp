/*
 * Finds the mask in force on an object and tells whether its graphic stays undrawn.
 */
#include "engine/ui/mask.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

const Mask* ActiveMask(const GameObject& object) {
  if (!object.MayCarry(kMaskKind)) return nullptr;
  for (auto& c : object.components()) {
    if (!c->Is(kMaskKind)) continue;
    // The kind check above is what makes this static_cast valid.
    auto* mask = static_cast<const Mask*>(c.get());
    if (mask->isActiveAndEnabled()) return mask;
  }
  return nullptr;
}

bool IsHiddenMaskGraphic(const Graphic& graphic) {
  const Mask* mask = ActiveMask(*graphic.gameObject());
  return mask && !mask->showMaskGraphic;
}

}  // namespace engine
