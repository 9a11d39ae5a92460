#pragma once
// What the event system tells the behaviours under a pointer. Any Behaviour receives an event by
// also deriving from the matching handler interface; the event system picks the first object,
// from the one hit upwards, that has an active and enabled behaviour implementing it.
#include <string>

#include "engine/math.h"

namespace engine {

class GameObject;
enum class Key;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;                       // canvas coordinates
  Vec2 delta;                          // movement since the previous event of this pointer
  Vec2 pressPosition;                  // where the pointer went down
  Vec2 scrollDelta;                    // wheel movement, for scroll events
  GameObject* hit = nullptr;           // the topmost graphic's object under the pointer
  GameObject* pointerPress = nullptr;  // the object that took the pointer-down
  bool dragging = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& data) = 0;
};

// Every pointer event at once, each a no-op until overridden.
class PointerHandler : public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerClickHandler {
 public:
  void OnPointerDown(const PointerEventData&) override {}
  void OnPointerUp(const PointerEventData&) override {}
  void OnPointerEnter(const PointerEventData&) override {}
  void OnPointerExit(const PointerEventData&) override {}
  void OnPointerClick(const PointerEventData&) override {}
};

// Selection (keyboard focus): the object pressed last, when it is selectable.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
};

// Keys and typed text, delivered to the selected object.
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnKeyInput(Key key) = 0;
  virtual void OnTextInput(const std::string& utf8) = 0;
};

}  // namespace engine
