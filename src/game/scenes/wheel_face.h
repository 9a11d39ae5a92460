#pragma once
// The picture of a prize wheel: the turning disc ("UI/wheel", eight sectors) with one value label
// per sector, drawn where wheel_model.h says the sector sits, and the fixed pointer at the top.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math.h"
#include "engine/ui/text.h"

namespace bluff {

struct WheelFace {
  engine::GameObject* disc = nullptr;  // turns about its centre
  std::vector<engine::Text*> values;   // in sector order, children of the disc
};

// `offset` is the wheel's stop offset (wheel::StopAngle).
WheelFace BuildWheelFace(engine::GameObject* parent, engine::Vec2 centre, float diameter,
                         int sectors, int offset);

}  // namespace bluff
