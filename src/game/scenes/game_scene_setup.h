#pragma once
// The whole game scene: the table, the panels of the way into a table (table choice with its
// seat-count buttons, not-enough-coins, reward, lucky-draw, profile and no-internet panels), the
// computer player switched on, and the scene start that reads the title scene's hand-over.
#include "engine/core/game_object.h"
#include "game/table/game_manager.h"
#include "game/table/table_setup.h"

namespace bluff {

// The stakes offered by the table choice, lowest first.
inline constexpr std::array<int, 5> kTableStakes = {50, 100, 500, 1000, 5000};

// Puts the set-up on the table's object, builds its panels under the table's root, wires them to
// it and hands them over.
TableSetup* BuildTableSetupPanels(GameManager* game);

// The table with its set-up and computer player; with `fromHandOver` the table opens itself a
// second after it starts, as the title scene's hand-over fields say. The set-up is the table's
// object's TableSetup component.
GameManager* BuildGameScene(engine::GameObject* parent = nullptr, bool fromHandOver = true);

}  // namespace bluff
