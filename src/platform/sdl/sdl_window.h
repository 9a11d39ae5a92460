#pragma once
// The game window and its renderer. Every frame is drawn into a canvas texture of the design size
// (1280 x 720); Present() letterboxes that texture into the window, so screenshots are always of
// the canvas at design size, whatever the window's size.
#include <SDL.h>

#include <functional>
#include <string>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_handles.h"

namespace platform::sdl {

struct WindowSettings {
  std::string title = "Bluff";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool software = false;  // the software renderer, e.g. for benchmarks and offscreen runs
};

class SdlWindow {
 public:
  // Throws std::runtime_error when the window or renderer cannot be made.
  explicit SdlWindow(const WindowSettings& settings);

  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  SDL_Texture* canvasTexture() const { return canvas_.get(); }
  int canvasWidth() const { return 1280; }
  int canvasHeight() const { return 720; }
  const std::string& rendererName() const { return renderer_name_; }

  // Makes the canvas the render target and clears it to `clear`.
  void BeginCanvas(SDL_Color clear);
  // Shows the canvas letterboxed in the window (black bars).
  void Present();

  // How the canvas maps onto an area of the given size in pixels; Letterbox unless set.
  using MappingRule = std::function<CanvasMapping(engine::Vec2 size)>;
  void SetMappingRule(MappingRule rule) { rule_ = std::move(rule); }
  // For window coordinates (as mouse events give them) and for the drawable's pixels (more than
  // the window's on a high-density display).
  CanvasMapping InputMapping() const;
  CanvasMapping OutputMapping() const;
  void SetSize(int width, int height);
  bool fullscreen() const;
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen()); }

 private:
  WindowPtr window_;
  RendererPtr renderer_;
  TexturePtr canvas_;
  std::string renderer_name_;
  MappingRule rule_;
};

}  // namespace platform::sdl
