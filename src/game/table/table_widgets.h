#pragma once
// The engine UI pieces the table draws with, and the layout of a hand of cards.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace bluff {

// Places the cards of a hand in a row or a column, centred, overlapping, in child order, closing
// up as the hand grows so that it stays inside its rectangle. Switched off while cards fly in so
// that the tweens, not the layout, place them.
class HandLayout : public engine::Behaviour {
 public:
  bool vertical = false;
  float spacing = 30;  // largest distance between neighbouring cards' centres
  void Arrange();

 protected:
  void LateUpdate() override { Arrange(); }
};

}  // namespace bluff
