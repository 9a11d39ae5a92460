#pragma once
// The game scene's lucky-draw screen filled in: the wheel with its prizes, the countdown, the
// won amount, the spin and collect buttons, driven by a SpinWheel beside the table.
#include "engine/core/game_object.h"

namespace bluff {

class TableSetup;
class SpinWheel;

// `panel` is the lucky-draw screen and `dialog` its window; the collect button closes the screen.
SpinWheel* BuildLuckyDrawWheel(TableSetup* setup, engine::GameObject* panel,
                               engine::GameObject* dialog);

}  // namespace bluff
