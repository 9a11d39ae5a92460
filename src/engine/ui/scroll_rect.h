#pragma once
// Scrolls a content rectangle inside a viewport (this object's rectangle unless `viewport` is
// set), by code, by dragging with a pointer, or by the wheel; the content stays inside its bounds.
//
// Normalised positions run from 0 at the start to 1 at the end: horizontally 0 has the content's
// left edge on the viewport's left edge and 1 its right edge on the viewport's right edge;
// vertically 0 has the content's top on the viewport's top and 1 the bottoms together. Content no
// larger than the viewport along an axis sits at the start and reports 0.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class GameObject;

class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  GameObject* content = nullptr;
  GameObject* viewport = nullptr;  // null: this object
  bool horizontal = true;
  bool vertical = true;
  float scrollSensitivity = 40;      // canvas units per wheel step
  Event<void(Vec2)> onValueChanged;  // the new normalised position

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value);
  bool isDragging() const { return dragging_; }

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  void OnScroll(const PointerEventData& data) override;

 private:
  // Moves the content by a canvas offset, on the enabled axes, kept within bounds.
  void MoveContent(Vec2 offset);
  // Puts the content at normalised positions along the axes selected by `axes`.
  void Place(Vec2 position, bool along_x, bool along_y);
  Rect ViewRect() const;

  bool dragging_ = false;
};

}  // namespace engine
