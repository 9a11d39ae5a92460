#pragma once
// The back key on the game scene's panels other than the table, by the scene's current panel.
// The slides themselves (in from above, below or the right; out along a path upwards) are
// table_panels.h's, shared with the set-up.
#include "engine/core/game_object.h"
#include "game/table/table_panels.h"
#include "game/table/table_setup.h"

namespace bluff {

// One back step for the scene's current panel (setup.screenID()); panels without one do nothing.
void OnBackButtonHandler(TableSetup& setup);
// Loads the app's first scene, which leads back to the title scene.
void OnTitleScreen(TableSetup& setup);

}  // namespace bluff
