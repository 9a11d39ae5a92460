/*
 * Turns pointer hooks into the button's events, updating the down and inside flags first so that
 * listeners read the new state.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::OnPointerDown(const PointerEventData&) {
  pointer_down_ = true;
  onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData&) {
  pointer_down_ = false;
  onPointerUp.Invoke();
}

void Button::OnPointerEnter(const PointerEventData&) {
  pointer_inside_ = true;
  onPointerEnter.Invoke();
}

void Button::OnPointerExit(const PointerEventData&) {
  pointer_inside_ = false;
  onPointerExit.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  onClick.Invoke();
}

// Clears both flags without firing the up or exit events, so a re-enabled button does not start
// out pressed.
void Button::OnDisable() {
  pointer_down_ = false;
  pointer_inside_ = false;
  Selectable::OnDisable();
}

}  // namespace engine
