#pragma once
// The rematch's screens in the game scene: the countdown line on the result screen, the
// waiting-for-rematch screen with its clock and its stop-waiting confirmation, and the screen of
// a player whose coins no longer cover the stake; with the two clocks that drive them.
#include "engine/core/game_object.h"
#include "game/table/table_setup.h"

namespace bluff {

// Builds them under `root` (the countdown on the table's result screen), fills them into
// `panels` and gives the table its waiting screen.
void BuildRematchPanels(TableSetup* setup, TableSetupPanels& panels, engine::GameObject* root);

}  // namespace bluff
