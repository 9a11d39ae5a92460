#pragma once
// The window's command-line flags, shared by every program that opens one:
//   --fullscreen  --no-vsync  --software  --window WxH
//   --frames N  --fixed-step SECONDS  --screenshot FILE.png  --screenshot-frame N  --max-fps N
// e.g. a scripted screenshot without a display:
//   SDL_VIDEODRIVER=offscreen bluff --frames 90 --fixed-step 0.0166667 --screenshot table.png
//        --screenshot-frame 89
#include <CLI/CLI.hpp>

#include "platform/sdl/sdl_app.h"

namespace platform::sdl {

void AddWindowFlags(CLI::App& cli, WindowOptions& options);

}  // namespace platform::sdl
