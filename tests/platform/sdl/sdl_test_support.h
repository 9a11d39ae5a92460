#pragma once
// Shared pieces of the SDL platform tests: the offscreen drivers, a temporary folder, a PNG read
// back into canvas coordinates, and an engine attached to a software-rendered offscreen window.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "platform/sdl/sdl_app.h"
#include "support/ui_helpers.h"

namespace sdltest {

// No display and no sound card on CI: always the offscreen and dummy drivers.
inline void UseOffscreenDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline std::filesystem::path AssetsRoot() {
  return std::filesystem::path(BLUFF_SOURCE_DIR) / "assets";
}

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("bluff-sdl-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool Near(Rgb o, int tolerance = 3) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
           std::abs(b - o.b) <= tolerance;
  }
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A PNG read back; At() takes canvas coordinates (y up, as the engine lays out).
class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() { SDL_FreeSurface(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  Rgb At(int x, int canvas_y) const {
    const int row = height() - 1 - canvas_y;
    const auto* line = static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch;
    const Uint32 p = reinterpret_cast<const Uint32*>(line)[x];
    return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
  }
  // Pixels of the rectangle that differ from `background` by more than the tolerance.
  int CountUnlike(engine::Rect r, Rgb background, int tolerance = 8) const {
    int n = 0;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x)
        n += At(x, y).Near(background, tolerance) ? 0 : 1;
    return n;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

// An engine with an event system, drawn by an offscreen SDL platform with the software renderer.
class SdlSceneTest : public ::testing::Test {
 protected:
  SdlSceneTest() {
    UseOffscreenDrivers();
    platform::sdl::WindowOptions options;
    options.software = true;
    options.vsync = false;
    options.audio = false;
    options.assetsRoot = AssetsRoot();
    app_ = std::make_unique<platform::sdl::SdlApp>(options);
    app_->Attach(engine_, events_);
  }
  ~SdlSceneTest() override {
    app_->Detach(engine_);
    app_.reset();
  }

  engine::Engine& engine() { return engine_; }
  engine::EventSystem& events() { return events_; }
  platform::sdl::SdlApp& app() { return *app_; }

  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) app_->Step(engine_, dt);
  }
  // Draws a frame and reads the canvas back from a PNG.
  std::unique_ptr<Picture> Shot(const std::string& name = "shot.png") {
    Frames(1);
    const auto file = temp_.path() / name;
    std::string error;
    EXPECT_TRUE(app_->SaveScreenshot(file, &error)) << error;
    auto picture = std::make_unique<Picture>(file);
    EXPECT_TRUE(picture->ok()) << IMG_GetError();
    // BLUFF_KEEP_SHOTS=folder keeps a copy to look at.
    if (const char* keep = std::getenv("BLUFF_KEEP_SHOTS")) {
      std::error_code ec;
      std::filesystem::create_directories(keep, ec);
      std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
    return picture;
  }

 private:
  engine::Engine engine_{42};
  engine::EventSystem events_;
  TempDir temp_;
  std::unique_ptr<platform::sdl::SdlApp> app_;
};

}  // namespace sdltest
