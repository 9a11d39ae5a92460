#pragma once
// The game scene's table, built as objects on the 1280 x 720 design canvas: hands, piles, seats,
// markers, signs, the local action buttons, the rank picker, the call window, the notices and the
// result screen, all wired to the table controller.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/table/game_manager.h"

namespace bluff {

inline constexpr const char* kGameSceneName = "GameScene";

// Builds the table under `parent` (a root of the active scene when null) and returns its
// controller, with the scene's objects handed over and every window hidden.
GameManager* BuildGameTable(engine::GameObject* parent = nullptr);

// Registers "GameScene" with the engine.
void RegisterGameScene(engine::Engine& engine);

}  // namespace bluff
