/*
 * On each enable, finds the scroll view if the reference is empty, then moves it to (0, 0).
 */
#include "game/common/reset_scroll_view.h"

#include "engine/core/game_object.h"

namespace bluff {

void ResetScrollView::OnEnable() {
  if (!scrollRect) scrollRect = GetComponent<engine::ScrollRect>();
  if (engine::ScrollRect* view = scrollRect.get()) view->SetNormalizedPosition({0, 0});
}

}  // namespace bluff
