#pragma once
// Puts a scroll view back at its start every time its object is shown, so a reopened list begins
// at the top rather than where the player left it.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/scroll_rect.h"

namespace bluff {

class ResetScrollView : public engine::Behaviour {
 public:
  engine::WeakRef<engine::ScrollRect> scrollRect;  // the scroll view on this object when unset

 protected:
  void OnEnable() override;
};

}  // namespace bluff
