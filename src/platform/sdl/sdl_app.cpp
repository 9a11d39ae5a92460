/*
 * Assembles the windowed platform and runs the engine on it. The constructor builds the parts in
 * order of dependence and makes the services current; Attach then hooks input and drawing into the
 * engine's frame, Step runs and presents one such frame, and Detach unhooks them. Run wraps these
 * in the real-time loop, adding time steps, the screenshot, the frame limit and the frame-rate
 * cap. Closing the window only sets quit_, which is looked at between frames.
 */
#include "platform/sdl/sdl_app.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <stdexcept>

#include "engine/services/environment.h"
#include "engine/ui/canvas_scaler.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_platform_services.h"
#include "platform/sdl/sdl_session.h"
#include "platform/sdl/ui_renderer.h"

namespace platform::sdl {

namespace {

// A steady clock does not jump when the system time is changed; only differences between its
// readings mean anything.
double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::filesystem::path AssetsRoot(const std::filesystem::path& given) {
  // A given path is used unchecked; the search, and the exception when it finds nothing, apply
  // only without one.
  if (!given.empty()) return given;
  auto found = engine::Resources::FindRoot(engine::ProcessEnvironment(),
                                           engine::Resources::DefaultStartDirs());
  if (!found) throw std::runtime_error("no assets folder found (set BLUFF_ASSETS)");
  return *found;
}

}  // namespace

SdlApp::SdlApp(WindowOptions options) : options_(std::move(options)), start_seconds_(NowSeconds()) {
  // The session comes first because the window and audio need SDL started. Members are destroyed
  // in reverse order of declaration, so it also outlives them.
  session_ = std::make_unique<SdlSession>(options_.audio);
  resources_ = std::make_unique<engine::Resources>(AssetsRoot(options_.assetsRoot));
  WindowSettings settings;
  settings.width = options_.width;
  settings.height = options_.height;
  settings.fullscreen = options_.fullscreen;
  settings.vsync = options_.vsync;
  settings.software = options_.software;
  window_ = std::make_unique<SdlWindow>(settings);
  spdlog::info("video: driver {}, renderer {}", SDL_GetCurrentVideoDriver(),
               window_->rendererName());
  renderer_ = std::make_unique<UiRenderer>(*window_, *resources_);
  audio_ = std::make_unique<SdlAudio>(*resources_, session_->audioOpen());
  services_ = std::make_unique<SdlPlatformServices>(options_.platform);
  clips_ = std::make_unique<engine::VectorClipLibrary>(
      [resources = resources_.get()](const std::string& path) {
        return resources->LoadText(path);
      });
  audio_current_.emplace(audio_.get());
  services_current_.emplace(services_.get());
  clips_current_.emplace(clips_.get());
}

SdlApp::~SdlApp() {
  // Undo the current services before the objects they point at go.
  clips_current_.reset();
  // The scopes end in the reverse of the order in which the constructor began them.
  services_current_.reset();
  audio_current_.reset();
}

// The callbacks keep references to engine and events, so both must stay alive until Detach.
void SdlApp::Attach(engine::Engine& engine, engine::EventSystem& events) {
  events.Install(engine);
  // A CanvasScaler in the scene decides how the canvas fills the window; with none, letterbox.
  window_->SetMappingRule([&engine, this](engine::Vec2 size) {
    const engine::Vec2 canvas{float(window_->canvasWidth()), float(window_->canvasHeight())};
    // The scaler is looked up on each call, so the mapping follows whatever scene is loaded at the
    // time.
    if (auto* scaler = engine.FindObjectOfType<engine::CanvasScaler>()) {
      const engine::CanvasScale s = scaler->ScaleFor(size.x, size.y);
      return CanvasMapping{canvas, s.scale, s.offset};
    }
    return Letterbox(canvas, size);
  });
  input_ = std::make_unique<SdlInput>(*window_, events);
  engine.SetInputPhase([this, &events] {
    // A close request does not cut the frame short: events are still processed and the frame is
    // drawn before Step returns false.
    if (!input_->Pump()) quit_ = true;
    events.Process();
    input_->UpdateTextInput();
  });
  engine.SetRenderPhase([this, &engine] { renderer_->Draw(engine); });
}

void SdlApp::Detach(engine::Engine& engine) {
  // The callbacks go before input_, because the input phase uses it.
  window_->SetMappingRule(nullptr);
  engine.SetInputPhase(nullptr);
  engine.SetRenderPhase(nullptr);
  input_.reset();
}

bool SdlApp::Step(engine::Engine& engine, float dt) {
  const double wall0 = NowSeconds(), cpu0 = ThreadCpuSeconds();
  engine.Frame(dt);
  window_->Present();
  if (options_.onFrame) {
    // Read after Present, so that waiting for the display counts towards the frame.
    const double wall1 = NowSeconds();
    options_.onFrame(FrameTiming{frames_shown_, wall1 - wall0, ThreadCpuSeconds() - cpu0,
                                 wall1 - start_seconds_});
  }
  // Counted after the callback, so the first frame is reported as 0.
  ++frames_shown_;
  return !quit_;
}

bool SdlApp::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
  return SaveCanvasPng(*window_, file, error);
}

int SdlApp::Run(engine::Engine& engine, engine::EventSystem& events) {
  Attach(engine, events);
  int status = 0;
  double last = NowSeconds();
  bool first = true;
  while (!quit_ && !engine.quitRequested()) {
    const double now = NowSeconds();
    // A real-time frame is capped: after a stall of 3 seconds, the default maxDeltaTime advances
    // the game by just 0.1.
    float dt = options_.fixedTimeStep > 0 ? options_.fixedTimeStep
                                          : std::min(float(now - last), options_.maxDeltaTime);
    if (first && options_.fixedTimeStep <= 0) dt = 1.f / 60.f;  // nothing has elapsed yet
    first = false;
    last = now;
    // Step raises the counter, so this frame's 0-based number is taken beforehand.
    const long long frame = frames_shown_;
    // The result can be ignored because the loop condition tests quit_ itself.
    Step(engine, dt);
    if (!options_.screenshotPath.empty() && frame == options_.screenshotFrame) {
      std::string error;
      if (SaveScreenshot(options_.screenshotPath, &error)) {
        spdlog::info("screenshot of frame {} saved to {}", frame, options_.screenshotPath.string());
      } else {
        spdlog::error("screenshot failed: {}", error);
        // A failed screenshot does not stop the loop; it only changes the exit status.
        status = 1;
      }
    }
    // Tested after the screenshot, so a limit of 1 with screenshotFrame 0 still saves the picture.
    if (options_.frameLimit > 0 && frames_shown_ >= options_.frameLimit) break;
    if (!options_.vsync && options_.maxFps > 0) {
      // What is left of the frame's share is slept away: at maxFps 50 a frame has 20 ms, so 5 ms
      // of work leaves a delay of about 15.
      const double left = 1.0 / options_.maxFps - (NowSeconds() - now);
      if (left > 0) SDL_Delay(Uint32(left * 1000));
    }
  }
  Detach(engine);
  return status;
}

int RunWindowed(engine::Engine& engine, engine::EventSystem& events, const WindowOptions& options) {
  // The app lives only for this call, so audio and platform services stop being current when it
  // returns.
  SdlApp app(options);
  return app.Run(engine, events);
}

}  // namespace platform::sdl
