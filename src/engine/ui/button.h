#pragma once
// A push button. A click is a pointer-down on the button followed by a pointer-up over the same
// button; releasing elsewhere cancels it. The On* hooks are virtual so that a subclass can add a
// press animation or delay the click; call the base to keep the events firing.
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerClickHandler {
 public:
  Event<void()> onClick;
  Event<void()> onPointerDown;
  Event<void()> onPointerUp;
  Event<void()> onPointerEnter;
  Event<void()> onPointerExit;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

  bool isPointerDown() const { return pointer_down_; }
  bool isPointerInside() const { return pointer_inside_; }

 protected:
  void OnDisable() override;

 private:
  bool pointer_down_ = false;
  bool pointer_inside_ = false;
};

}  // namespace engine
