#pragma once
// The scenes of the game and the way into a table until the title scene exists.
#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace bluff {

inline constexpr const char* kBootScene = "BootScene";

// Registers the boot scene (with the process-wide preferences and sound manager), the title scene's
// stand-in (it opens the game scene with its HUD at once), "GameScene" and "GameSceneHUD".
void RegisterGameScenes(engine::Engine& engine);

// The title scene's hand-over from the command line: seats or stake given open an offline table
// against the computer; with neither the game scene offers its own table choice. `online` goes
// to a random online table instead (two seats unless given).
void SetTableHandOver(std::optional<int> seats, std::optional<int> stake, bool online = false);
// The game scene opens on the private-table screens: creating a table (with `tableChosen` at the
// hand-over's seats and stake, without the table choice), or joining `joinCode`'s.
void SetPrivateTableHandOver(bool create, const std::string& joinCode, bool tableChosen);

}  // namespace bluff
