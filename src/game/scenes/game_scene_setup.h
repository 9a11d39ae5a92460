#pragma once
// The whole game scene: the table, the panels of the way into a table (table choice with its
// seat-count buttons, not-enough-coins, reward, lucky-draw, profile and no-internet panels), the
// computer player switched on, and the scene start that reads the title scene's hand-over.
#include "engine/core/game_object.h"
#include "game/table/game_manager.h"

namespace bluff {

// The stakes offered by the table choice, lowest first.
inline constexpr std::array<int, 5> kTableStakes = {50, 100, 500, 1000, 5000};

// Builds the set-up panels under the table's root and wires them to the table.
void BuildTableSetupPanels(GameManager* game);

// The table with its panels and computer player; with `fromHandOver` the table opens itself a
// second after it starts, as the title scene's hand-over fields say.
GameManager* BuildGameScene(engine::GameObject* parent = nullptr, bool fromHandOver = true);

}  // namespace bluff
