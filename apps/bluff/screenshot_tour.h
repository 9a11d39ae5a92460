#pragma once
// A scripted visit of the game in the window, acting only through the buttons a player reaches
// (the same entry points keyboard play uses), that saves a screenshot at each stop: the title
// scene (splash, language choice, guest login, main menu, settings, both in every language, the
// table choice), a four-seat match mid-round with claim markers, the rank picker, the call window
// with its verdict badges, a dialog, the pause screen, the result screen and the main menu after
// it. Run it with SDL_VIDEODRIVER=offscreen to need no display, on a fresh data folder.
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "platform/sdl/sdl_app.h"

namespace bluff {

// Returns 0 when every screenshot was written, 1 otherwise (the log says which stop failed).
int RunScreenshotTour(platform::sdl::SdlApp& app, engine::Engine& engine,
                      engine::EventSystem& events, const std::filesystem::path& dir);

}  // namespace bluff
