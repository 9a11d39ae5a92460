#pragma once
// The canvas as last drawn, at design size (1280 x 720), saved as a PNG.
#include <filesystem>
#include <string>

namespace platform::sdl {

class SdlWindow;

// Returns false (and `error` says why) when the pixels cannot be read or the file written.
bool SaveCanvasPng(SdlWindow& window, const std::filesystem::path& file,
                   std::string* error = nullptr);

}  // namespace platform::sdl
