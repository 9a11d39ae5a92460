#pragma once
// A sprite (by resource path, e.g. "Cards/Card_12") or, with no sprite, a plain colour rectangle.
// Filled images show only fillAmount of themselves, growing in the direction of fillMethod.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };

  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1, used when fillMethod is not None
  bool preserveAspect = false;

  void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
};

}  // namespace engine
