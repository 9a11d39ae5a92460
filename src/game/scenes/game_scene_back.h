#pragma once
// The back key on the game scene's panels other than the table, by the scene's current panel,
// and the slide that takes a panel off the screen.
#include <functional>

#include "engine/core/game_object.h"
#include "game/table/table_setup.h"

namespace bluff {

inline constexpr float kPanelSlideTime = 0.5f;

// One back step for the scene's current panel (setup.screenID()); panels without one do nothing.
void OnBackButtonHandler(TableSetup& setup);
// Loads the app's first scene, which leads back to the title scene.
void OnTitleScreen(TableSetup& setup);
// Moves the panel along a path up to (0, 1000, 0) in kPanelSlideTime; then hides it and runs
// `done`.
void SlidePanelOut(engine::GameObject* panel, std::function<void()> done = {});

}  // namespace bluff
