#pragma once
// Base of the controls a player operates. A control is interactable only when its own flag is
// set, it is active and enabled, and no CanvasGroup above it forbids interaction; the event
// system delivers nothing to a control that is not interactable (a press it already took still
// gets its pointer-up and exit, so that pressed looks can be undone).
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Selectable : public Behaviour, public ISelectHandler {
 public:
  bool interactable = true;

  bool IsInteractable() const;
  bool isSelected() const { return selected_; }

  void OnSelect() override { selected_ = true; }
  void OnDeselect() override { selected_ = false; }

 protected:
  void OnDisable() override;

 private:
  bool selected_ = false;
};

}  // namespace engine
