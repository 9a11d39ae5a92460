#pragma once
// The private-table screens of the game scene: create or join, creating or joining (one screen,
// two labels), the room created with its code and share button, the code field, the failure
// screen, the no-host alert and the share toast.
#include "engine/core/game_object.h"
#include "game/table/table_setup.h"

namespace bluff {

void BuildPrivateTablePanels(TableSetup* setup, TableSetupPanels& panels, engine::GameObject* root);

}  // namespace bluff
