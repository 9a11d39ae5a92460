/*
 * Answers questions about fading and input by walking from an object up through its parents and
 * combining the enabled groups found. Nothing is cached, so a changed field counts at the next
 * call.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {

// Visits the enabled groups from the object upwards until one ignores its parents;
// stops early when `visit` returns false.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (size_t i = 0; o->MayCarry(kCanvasGroupKind) && i < o->components().size(); ++i) {
      const Component* c = o->components()[i].get();
      if (!c->Is(kCanvasGroupKind)) continue;
      auto* group = static_cast<const CanvasGroup*>(c);
      // A disabled group is skipped whole, its ignoreParentGroups included.
      if (!group->enabled()) continue;
      if (!visit(*group)) return;
      // Only noted here, so other groups on the same object still count before the walk ends.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

float EffectiveAlpha(const GameObject& object) {
  float alpha = 1;
  ForEachGroup(object, [&alpha](const CanvasGroup& g) {
    // Nested alphas of 0.5 and 0.5 give 0.25.
    alpha *= g.alpha;
    return true;
  });
  return alpha;
}

bool GroupsAllowInteraction(const GameObject& object) {
  bool allowed = true;
  // The assignment is intended: it stores the flag and returns it, so the walk stops at the first
  // false.
  ForEachGroup(object, [&allowed](const CanvasGroup& g) { return allowed = g.interactable; });
  return allowed;
}

bool GroupsBlockRaycasts(const GameObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&blocks](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
  return blocks;
}

}  // namespace engine
