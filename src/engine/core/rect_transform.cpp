/*
 * Finds where a rectangle lands on the canvas by first resolving its parent's placement,
 * recursively up to the root, whose parent is the canvas itself. PlacementOf does this, and the
 * world queries for rectangle, size, position and scale read its result, while SetWorldPosition
 * runs the same arithmetic backwards. During a ReadOnlyWalk each placement is stored in its
 * transform, tagged with the walk's number, so siblings share their parent's result.
 */
#include "engine/core/rect_transform.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
thread_local uint64_t current_walk = 0;  // 0: no walk, nothing is kept
// Last number handed out. It only grows, so a tag left by an earlier walk on this thread does not
// match a later one.
thread_local uint64_t walks = 0;
}  // namespace

// A nested walk joins the one already running and saves its number, so its destructor changes
// nothing; only the outermost walk restores 0.
RectTransform::ReadOnlyWalk::ReadOnlyWalk() : outer_(current_walk) {
  if (current_walk == 0) current_walk = ++walks;
}
RectTransform::ReadOnlyWalk::~ReadOnlyWalk() {
  current_walk = outer_;
}

namespace {

// Where a rectangle ends up: its pivot on the canvas, its accumulated scale, its unscaled size.
struct Placement {
  Vec2 pivot_world;
  Vec2 scale{1, 1};
  Vec2 size;
  Vec2 pivot{0, 0};
};

Vec2 CanvasSize() {
  Engine* e = Engine::Current();
  return e ? e->canvasSize() : Vec2{1280, 720};
}

// The anchor reference point and size of `t` inside a parent of the given size whose origin is
// the parent's pivot.
void Resolve(const RectTransform& t, Vec2 parent_size, Vec2 parent_pivot, Vec2& reference,
             Vec2& size) {
  // The parent's lower-left corner seen from its pivot: a width of 200 with pivot 0.5 starts at x
  // = -100.
  const Vec2 origin{-parent_pivot.x * parent_size.x, -parent_pivot.y * parent_size.y};
  const Vec2 lo{origin.x + parent_size.x * t.anchorMin.x, origin.y + parent_size.y * t.anchorMin.y};
  const Vec2 hi{origin.x + parent_size.x * t.anchorMax.x, origin.y + parent_size.y * t.anchorMax.y};
  // With both anchors at one point the size is sizeDelta alone. Anchors 0 and 1 in a parent 200
  // wide with sizeDelta -20 give 180.
  size = {hi.x - lo.x + t.sizeDelta.x, hi.y - lo.y + t.sizeDelta.y};
  reference = {Lerp(lo.x, hi.x, t.pivot.x), Lerp(lo.y, hi.y, t.pivot.y)};
}

Placement ParentPlacement(const RectTransform& t);

}  // namespace

struct PlacementCache {
  static bool Get(const RectTransform& t, Placement& p) {
    // The test for 0 is needed because a transform that was never cached also carries tag 0.
    if (current_walk == 0 || t.cachedWalk_ != current_walk) return false;
    const float* c = t.cached_;
    p = {{c[0], c[1]}, {c[2], c[3]}, {c[4], c[5]}, {c[6], c[7]}};
    return true;
  }
  static void Put(const RectTransform& t, const Placement& p) {
    if (current_walk == 0) return;
    t.cachedWalk_ = current_walk;
    float* c = t.cached_;
    c[0] = p.pivot_world.x, c[1] = p.pivot_world.y, c[2] = p.scale.x, c[3] = p.scale.y;
    c[4] = p.size.x, c[5] = p.size.y, c[6] = p.pivot.x, c[7] = p.pivot.y;
  }
};

namespace {

Placement PlacementOf(const RectTransform& t) {
  Placement cached;
  if (PlacementCache::Get(t, cached)) return cached;
  const Placement parent = ParentPlacement(t);
  Vec2 reference, size;
  Resolve(t, parent.size, parent.pivot, reference, size);
  const Vec2 local = reference + t.anchoredPosition();
  Placement p;
  // The offset is in the parent's unscaled units, so the parent's scale applies and not this
  // object's own: parent pivot 640, scale 2 and local 30 give 700.
  p.pivot_world = {parent.pivot_world.x + local.x * parent.scale.x,
                   parent.pivot_world.y + local.y * parent.scale.y};
  p.scale = {parent.scale.x * t.localScale.x, parent.scale.y * t.localScale.y};
  p.size = size;
  p.pivot = t.pivot;
  PlacementCache::Put(t, p);
  return p;
}

// Calls PlacementOf in turn, which ends the climb at an object without a parent.
Placement ParentPlacement(const RectTransform& t) {
  if (GameObject* parent = t.gameObject()->parent()) return PlacementOf(parent->transform());
  Placement canvas;  // the design canvas: origin at its lower-left corner
  canvas.pivot_world = {0, 0};
  canvas.size = CanvasSize();
  return canvas;
}

}  // namespace

Rect RectTransform::LocalRect(Rect parent) const {
  Vec2 reference, size;
  // A parent pivot of {0, 0} measures from the parent's lower-left corner, which parent.x and
  // parent.y then shift.
  Resolve(*this, {parent.w, parent.h}, {0, 0}, reference, size);
  const Vec2 p = reference + anchoredPosition();
  return {parent.x + p.x - pivot.x * size.x, parent.y + p.y - pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::WorldRect() const {
  const Placement p = PlacementOf(*this);
  const Vec2 scaled{p.size.x * p.scale.x, p.size.y * p.scale.y};
  // Scaling grows the rectangle around its pivot: pivot at 640, pivot fraction 0.5, width 100 and
  // scale 2 give x = 540 and width 200.
  return {p.pivot_world.x - pivot.x * scaled.x, p.pivot_world.y - pivot.y * scaled.y, scaled.x,
          scaled.y};
}

Vec2 RectTransform::Size() const { return PlacementOf(*this).size; }
Vec2 RectTransform::WorldPosition() const { return PlacementOf(*this).pivot_world; }
Vec2 RectTransform::LossyScale() const { return PlacementOf(*this).scale; }

void RectTransform::SetWorldPosition(Vec2 world) {
  const Placement parent = ParentPlacement(*this);
  Vec2 reference, size;
  Resolve(*this, parent.size, parent.pivot, reference, size);
  // A parent scale of 0 puts every local offset at the same point and cannot be inverted, so that
  // axis uses 0 instead of dividing.
  const Vec2 local{parent.scale.x != 0 ? (world.x - parent.pivot_world.x) / parent.scale.x : 0,
                   parent.scale.y != 0 ? (world.y - parent.pivot_world.y) / parent.scale.y : 0};
  SetAnchoredPosition(local - reference);
}

// Adds up this object's angle and its ancestors'; the sum is not wrapped to 0..360.
float RectTransform::WorldRotationZ() const {
  float total = 0;
  for (const GameObject* o = owner_; o; o = o->parent()) total += o->transform().localRotationZ;
  return total;
}

int RectTransform::GetSiblingIndex() const {
  if (GameObject* parent = owner_->parent()) return parent->IndexOfChild(owner_);
  return 0;
}

void RectTransform::SetSiblingIndex(int index) {
  if (GameObject* parent = owner_->parent()) parent->MoveChild(owner_, index);
}

void RectTransform::SetAsLastSibling() {
  if (GameObject* parent = owner_->parent())
    parent->MoveChild(owner_, static_cast<int>(parent->childCount()) - 1);
}

}  // namespace engine
