#pragma once
// Per-child settings for the layout groups: leave the child alone, or give it a preferred size.
#include "engine/core/component.h"

namespace engine {

class LayoutElement : public Behaviour {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1;   // < 0: not set, the child's current width counts
  float preferredHeight = -1;  // < 0: not set, the child's current height counts
};

}  // namespace engine
