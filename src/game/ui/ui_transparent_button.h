#pragma once
// An invisible tap area: a graphic that draws nothing but takes every pointer that lands on it.
#include "engine/ui/graphic.h"

namespace MarloUiFramework {

class UITransparentButton : public engine::Graphic {
 public:
  UITransparentButton() {
    color = engine::Color::Clear();
    raycastTarget = true;
  }
};

}  // namespace MarloUiFramework
