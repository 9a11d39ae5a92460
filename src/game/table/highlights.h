#pragma once
// Highlights of the match screen that give way to a window: while the object carrying this
// component is shown (the call window), its four highlight objects are hidden; when it is hidden
// again, they come back.
#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace bluff {

class Highlights : public engine::Behaviour {
 public:
  // The objects come with the constructor: a component added to a shown object is enabled at
  // once, and must already know what to hide.
  explicit Highlights(const std::array<engine::GameObject*, 4>& highlights);

  // Weak: a highlight destroyed before the window (a scene unloading) is skipped.
  std::array<engine::WeakRef<engine::GameObject>, 4> mHighlights;

 protected:
  void OnEnable() override { ShowHighlights(false); }
  void OnDisable() override { ShowHighlights(true); }

 private:
  void ShowHighlights(bool shown);
};

}  // namespace bluff
