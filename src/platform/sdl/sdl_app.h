#pragma once
// The windowed game: SDL started, a window with the canvas letterboxed, the UI renderer, input,
// audio and platform services, and the frame loop that drives an engine in real time.
//
//   engine::Engine engine;
//   engine::EventSystem events;
//   platform::sdl::SdlApp app(options);     // audio and platform services are current from here
//   engine.LoadSceneNow("Title");
//   return app.Run(engine, events);
//
// RunWindowed(engine, events, options) does both steps when nothing needs the platform before
// the loop. A scripted run (with SDL_VIDEODRIVER=offscreen on a machine without a display) sets
// frameLimit, screenshotPath and screenshotFrame (window_flags.h has the command-line flags for
// them) and gets a PNG of the canvas at 1280 x 720.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/engine.h"
#include "engine/services/audio.h"
#include "engine/services/platform_services.h"
#include "engine/services/resources.h"
#include "engine/ui/event_system.h"
#include "engine/ui/vector_animation.h"
#include "platform/sdl/frame_timing.h"
#include "platform/sdl/sdl_window.h"

namespace platform::sdl {

class SdlAudio;
class SdlInput;
class SdlPlatformServices;
class SdlSession;
class UiRenderer;

struct WindowOptions {
  bool fullscreen = false;
  bool vsync = true;
  bool software = false;  // the software renderer
  int width = 1280;       // the window's first size
  int height = 720;
  bool audio = true;
  // Frames to run before quitting; 0: until the window closes or the engine asks to quit.
  long long frameLimit = 0;
  // Without vsync, frames per second to stay under; 0: as fast as possible.
  int maxFps = 0;
  // Each frame advances game time by this much instead of the real time (0: real time), so that
  // scripted screenshots show the same moment on any machine.
  float fixedTimeStep = 0;
  float maxDeltaTime = 0.1f;  // real-time frames longer than this count as this long
  // A PNG of the canvas taken right after frame `screenshotFrame` (0-based) is drawn.
  std::filesystem::path screenshotPath;
  long long screenshotFrame = 0;
  // The assets root; empty: Resources::FindRoot's search ($BLUFF_ASSETS, then "assets" near the
  // executable or the working directory).
  std::filesystem::path assetsRoot;
  engine::PlatformOptions platform;
  // Called after every frame is shown.
  std::function<void(const FrameTiming&)> onFrame;
};

class SdlApp {
 public:
  // Starts SDL and opens the window; makes the audio backend, platform services and vector clip
  // library current on this thread until destruction. Throws std::runtime_error when the video
  // system, the window or the assets root cannot be had.
  explicit SdlApp(WindowOptions options);
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // Runs frames until the window closes, the engine asks to quit or frameLimit is reached.
  // Returns 0, or 1 when a screenshot was asked for and could not be written.
  int Run(engine::Engine& engine, engine::EventSystem& events);

  // Pieces for tests and tools that drive frames themselves.
  // Puts this platform's input and render phases into the engine (Run does this itself).
  void Attach(engine::Engine& engine, engine::EventSystem& events);
  void Detach(engine::Engine& engine);
  // One frame of `dt` seconds, drawn and shown; false once the window was asked to close.
  bool Step(engine::Engine& engine, float dt);
  bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);

  SdlWindow& window() { return *window_; }
  UiRenderer& renderer() { return *renderer_; }
  SdlAudio& audio() { return *audio_; }
  SdlPlatformServices& platformServices() { return *services_; }
  const engine::Resources& resources() const { return *resources_; }
  const WindowOptions& options() const { return options_; }
  long long framesShown() const { return frames_shown_; }

 private:
  WindowOptions options_;
  double start_seconds_ = 0;  // steady-clock time when construction began
  std::unique_ptr<SdlSession> session_;
  std::unique_ptr<engine::Resources> resources_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<UiRenderer> renderer_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<SdlPlatformServices> services_;
  std::unique_ptr<engine::VectorClipLibrary> clips_;
  std::optional<engine::ScopedAudioBackend> audio_current_;
  std::optional<engine::ScopedPlatform> services_current_;
  std::optional<engine::ScopedVectorClipLibrary> clips_current_;
  std::unique_ptr<SdlInput> input_;
  long long frames_shown_ = 0;
  bool quit_ = false;
};

// SdlApp(options).Run(engine, events).
int RunWindowed(engine::Engine& engine, engine::EventSystem& events, const WindowOptions& options);

}  // namespace platform::sdl
