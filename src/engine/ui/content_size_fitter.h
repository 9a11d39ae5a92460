#pragma once
// Sizes its object to the preferred size of the layout group on the same object, e.g. the
// content of a scroll list that grows with its rows. The object grows away from its pivot.
#include "engine/core/component.h"

namespace engine {

class ContentSizeFitter : public Behaviour {
 public:
  enum class FitMode { Unconstrained, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Resizes now and lays the group out again.
  void FitNow();

 protected:
  void LateUpdate() override { FitNow(); }
};

}  // namespace engine
