#pragma once
// The scenes of the game: the boot scene, the title scene, the game scene and its HUD.
#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace bluff {

inline constexpr const char* kBootScene = "BootScene";

// Registers the boot scene (with the process-wide preferences, sound and advert managers), the
// title scene ("IntroScene"), "GameScene" and "GameSceneHUD".
void RegisterGameScenes(engine::Engine& engine);

// The command line's shortcut past the title scene: seats or stake given open an offline table
// against the computer at once (after the login); `online` goes to a random online table instead
// (two seats unless given); with none of them the title scene runs.
void SetTableHandOver(std::optional<int> seats, std::optional<int> stake, bool online = false);
// The game scene opens on the private-table screens: creating a table (with `tableChosen` at the
// hand-over's seats and stake, without the table choice), or joining `joinCode`'s.
void SetPrivateTableHandOver(bool create, const std::string& joinCode, bool tableChosen);

}  // namespace bluff
