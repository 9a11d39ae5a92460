#pragma once
// Fades and locks a whole subtree: the alpha multiplies every graphic below, interactable = false
// makes every Selectable below ignore input, blocksRaycasts = false lets pointers pass through.
// A group with ignoreParentGroups stops the influence of the groups above it.
#include "engine/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
 public:
  CanvasGroup() { AddKind(kCanvasGroupKind); }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// The product of the alphas of the enabled groups on the object and its ancestors.
float EffectiveAlpha(const GameObject& object);
// False when an enabled group on the object or an ancestor is not interactable.
bool GroupsAllowInteraction(const GameObject& object);
// False when an enabled group on the object or an ancestor does not block raycasts.
bool GroupsBlockRaycasts(const GameObject& object);

}  // namespace engine
