/*
 * Decides whether a control can be used and drops its selection when it is disabled.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"

namespace engine {

bool Selectable::IsInteractable() const {
  // The control's own flag is not enough; its groups can refuse too.
  return interactable && isActiveAndEnabled() && GroupsAllowInteraction(*gameObject());
}

void Selectable::OnDisable() {
  // A hidden control cannot keep the focus.
  if (EventSystem* events = EventSystem::Current();
      events && events->currentSelected() == gameObject())
    events->SetSelectedGameObject(nullptr);
}

}  // namespace engine
