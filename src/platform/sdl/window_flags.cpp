/*
 * Ties command-line flags to the fields of the caller's WindowOptions. The fields are written
 * while the command line is parsed, after AddWindowFlags has returned, so the options must outlive
 * the parse.
 */
#include "platform/sdl/window_flags.h"

#include <charconv>
#include <string>

namespace platform::sdl {

namespace {

// "1600x900" into width and height; an error message otherwise.
std::string ParseSize(const std::string& text, WindowOptions& options) {
  const size_t x = text.find('x');
  int w = 0, h = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // Each number must end exactly where its part of the text ends, so "1600x900x2" and "1600x900px"
  // are refused. A missing or overflowing number leaves its variable at 0, which fails the
  // minimum.
  if (x == std::string::npos || std::from_chars(begin, begin + x, w).ptr != begin + x ||
      std::from_chars(begin + x + 1, end, h).ptr != end || w < 320 || h < 180 || w > 16384 ||
      h > 16384)
    return "--window wants WIDTHxHEIGHT, at least 320x180, e.g. 1600x900";
  // Written only once both numbers have passed, so a refused size leaves the options as they were.
  options.width = w;
  options.height = h;
  return {};
}

}  // namespace

void AddWindowFlags(CLI::App& cli, WindowOptions& options) {
  cli.add_flag("--fullscreen", options.fullscreen, "Start fullscreen (F11 or Alt+Enter toggles)");
  cli.add_flag_callback(
      "--no-vsync", [&options] { options.vsync = false; },
      "Do not wait for the display between frames");
  cli.add_flag("--software", options.software, "Draw with SDL's software renderer");
  cli.add_option_function<std::string>(
      "--window",
      [&options](const std::string& size) {
        // The exception makes CLI11 treat a bad size like its own failed checks.
        if (auto error = ParseSize(size, options); !error.empty())
          throw CLI::ValidationError("--window", error);
      },
      "Window size, WIDTHxHEIGHT (default 1280x720)");
  cli.add_option("--frames", options.frameLimit,
                 "Quit after this many frames (0: run until closed)")
      ->check(CLI::NonNegativeNumber);
  // The limit keeps one frame from advancing the game by more than a second.
  cli.add_option("--fixed-step", options.fixedTimeStep,
                 "Advance game time by this many seconds per frame instead of real time")
      ->check(CLI::Range(0.0, 1.0));
  cli.add_option("--max-fps", options.maxFps, "Without vsync, stay under this frame rate")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", options.screenshotPath, "Save a PNG of the canvas to this file");
  cli.add_option("--screenshot-frame", options.screenshotFrame,
                 "The frame (from 0) after which the screenshot is taken")
      ->check(CLI::NonNegativeNumber);
}

}  // namespace platform::sdl
