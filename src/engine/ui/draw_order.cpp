/*
 * Walks the graphics of all scenes in drawing order, or in exactly the reverse order to find the
 * topmost one that passes a test. Drawing goes through scenes, roots, an object's own graphics and
 * then its children, so later ones cover earlier ones. Both walks narrow a clip rectangle at each
 * active mask on the way down, and they must keep the same order and clip rules for picking to
 * agree with what is drawn.
 */
#include "engine/ui/draw_order.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

namespace engine {

namespace {

void Visit(GameObject& object, std::optional<Rect> clip, const GraphicVisitor& visit) {
  // Returning here skips the whole subtree, not just this object.
  if (!object.activeInHierarchy() || object.pendingDestroy()) return;
  // Indices: a visitor may add components (a renderer caching glyphs, say).
  for (size_t i = 0; object.MayCarry(kGraphicKind) && i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (!c->Is(kGraphicKind)) continue;
    auto* graphic = static_cast<Graphic*>(c);
    if (graphic->isActiveAndEnabled()) visit(*graphic, clip);
  }
  // Comes after the object's own graphics, so a mask clips its descendants but not itself. The
  // clip is passed by value, so siblings of this object are unaffected.
  if (ActiveMask(object)) {
    const Rect own = object.transform().WorldRect();
    clip = clip ? Intersect(*clip, own) : own;
  }
  for (size_t i = 0; i < object.childCount(); ++i) Visit(*object.GetChild(i), clip, visit);
}

// Visit in reverse: the children last to first (they are drawn over the object), then the
// object's own graphics last to first.
Graphic* VisitTopmostFirst(GameObject& object, std::optional<Rect> clip, const GraphicTest& found) {
  if (!object.activeInHierarchy() || object.pendingDestroy()) return nullptr;
  // Two clips are needed because the children are tested first: they get the narrowed one, while
  // the object's own graphics below still use the incoming one.
  std::optional<Rect> inner = clip;
  if (ActiveMask(object)) {
    const Rect own = object.transform().WorldRect();
    inner = clip ? Intersect(*clip, own) : own;
  }
  // The test comes before the decrement, so the unsigned index runs from count - 1 down to 0 and
  // an empty list is skipped.
  for (size_t i = object.childCount(); i-- > 0;)
    if (Graphic* hit = VisitTopmostFirst(*object.GetChild(i), inner, found)) return hit;
  if (!object.MayCarry(kGraphicKind)) return nullptr;
  for (size_t i = object.components().size(); i-- > 0;) {
    Component* c = object.components()[i].get();
    if (!c->Is(kGraphicKind)) continue;
    auto* graphic = static_cast<Graphic*>(c);
    if (graphic->isActiveAndEnabled() && found(*graphic, clip)) return graphic;
  }
  return nullptr;
}

}  // namespace

Graphic* FindTopmostGraphic(const Engine& engine, const GraphicTest& found) {
  const RectTransform::ReadOnlyWalk walk;
  const auto& scenes = engine.scenes();
  for (size_t s = scenes.size(); s-- > 0;)
    for (size_t i = scenes[s]->rootCount(); i-- > 0;)
      if (Graphic* hit = VisitTopmostFirst(*scenes[s]->GetRoot(i), std::nullopt, found)) return hit;
  return nullptr;
}

// Rectangles that do not overlap give a negative width or height: x spans 0 to 10 and 20 to 25
// give x = 20 and w = -10. Ones that only touch give 0.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

void ForEachGraphicInDrawOrder(const Engine& engine, const GraphicVisitor& visit) {
  const RectTransform::ReadOnlyWalk walk;
  // Roots start with no clip at all, which differs from an empty one: the first active mask
  // supplies its whole rectangle.
  for (auto& scene : engine.scenes())
    for (size_t i = 0; i < scene->rootCount(); ++i) Visit(*scene->GetRoot(i), std::nullopt, visit);
}

}  // namespace engine
