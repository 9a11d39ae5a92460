#pragma once
// Builds the game scene's avatar picker into the profile window's dialog: a grid of avatar
// cells, the chosen avatar, the name field; its confirm goes to the table set-up.
#include "engine/core/game_object.h"
#include "game/account/profile_handler.h"

namespace bluff {

class TableSetup;

ProfileHandler* BuildAvatarPicker(TableSetup* setup, engine::GameObject* dialog);

}  // namespace bluff
