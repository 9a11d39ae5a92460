/*
 * Moves a content rectangle against a viewport, measuring both in world space. Drags, wheel steps
 * and the position setters all end in Place, which clamps the target and shifts the content. The
 * position is not stored but derived from the two rectangles, so resizing either can change it
 * without an event.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {

float Top(const Rect& r) {
  return r.y + r.h;
}

}  // namespace

Rect ScrollRect::ViewRect() const {
  const GameObject* view = viewport ? viewport : gameObject();
  return view->transform().WorldRect();
}

Vec2 ScrollRect::normalizedPosition() const {
  if (!content) return {0, 0};
  const Rect c = content->transform().WorldRect();
  const Rect v = ViewRect();
  const float range_x = c.w - v.w, range_y = c.h - v.h;
  // Content 1000 high in a view of 400 has a range of 600; with its top 150 above the view's top
  // it reports 0.25.
  return {range_x > 0 ? (v.x - c.x) / range_x : 0, range_y > 0 ? (Top(c) - Top(v)) / range_y : 0};
}

void ScrollRect::Place(Vec2 position, bool along_x, bool along_y) {
  if (!content) return;
  const Vec2 before = normalizedPosition();
  RectTransform& t = content->transform();
  const Rect c = t.WorldRect();
  const Rect v = ViewRect();
  Vec2 shift{0, 0};
  if (along_x) {
    const float range = std::max(0.f, c.w - v.w);
    shift.x = (v.x - Clamp01(position.x) * range) - c.x;
  }
  if (along_y) {
    const float range = std::max(0.f, c.h - v.h);
    shift.y = (Top(v) + Clamp01(position.y) * range) - Top(c);
  }
  if (shift.x == 0 && shift.y == 0) return;
  t.SetWorldPosition(t.WorldPosition() + shift);
  // Content that fits the view can be shifted back to the start without an event, as it reports 0
  // before and after.
  if (normalizedPosition() != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  Place(position, true, true);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  Place({value, 0}, true, false);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
  Place({0, value}, false, true);
}

void ScrollRect::MoveContent(Vec2 offset) {
  if (!content) return;
  const Rect c = content->transform().WorldRect();
  const Rect v = ViewRect();
  // Positions the offset leads to; Place clamps them into the bounds.
  const Vec2 target{c.w > v.w ? (v.x - (c.x + offset.x)) / (c.w - v.w) : 0,
                    c.h > v.h ? (Top(c) + offset.y - Top(v)) / (c.h - v.h) : 0};
  Place(target, horizontal, vertical);
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
  // The flag is only for isDragging; OnDrag moves the content without checking it.
  dragging_ = true;
}
void ScrollRect::OnDrag(const PointerEventData& data) {
  MoveContent(data.delta);
}
void ScrollRect::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& data) {
  // Rolling the wheel away from the user (y > 0) or to the left (x < 0) moves towards the start.
  Vec2 d = data.scrollDelta;
  if (horizontal && !vertical && d.x == 0) d.x = -d.y;  // a plain wheel scrolls a sideways list
  // A wheel step of y = 1 at sensitivity 40 lowers the content by 40, towards its start.
  MoveContent({-d.x * scrollSensitivity, -d.y * scrollSensitivity});
}

}  // namespace engine
