#include "engine/ui/content_size_fitter.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_group.h"

namespace engine {

void ContentSizeFitter::FitNow() {
  auto* group = gameObject()->GetComponent<LayoutGroup>();
  if (!group || !group->enabled()) return;
  const Vec2 wanted = group->PreferredSize();
  RectTransform& t = transform();
  const Vec2 now = t.Size();
  // sizeDelta adds to the anchors' span, so shifting it by the difference works for any anchors.
  if (horizontalFit == FitMode::PreferredSize) t.sizeDelta.x += wanted.x - now.x;
  if (verticalFit == FitMode::PreferredSize) t.sizeDelta.y += wanted.y - now.y;
  group->LayoutNow();
}

}  // namespace engine
