/*
 * Owns the SDL window, its renderer and a fixed-size canvas texture. A frame starts with
 * BeginCanvas, which points drawing at the canvas, and ends with Present, which scales the canvas
 * into the window. One mapping serves input and one output, both built from the same rule so that
 * a click lands on what is drawn there. They are computed from the current size on each call, so a
 * resize needs no bookkeeping.
 */
#include "platform/sdl/sdl_window.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace platform::sdl {

namespace {

// Falls back to software when no accelerated renderer can be made, and throws if that fails as
// well. Both ask for render-target support, which the canvas needs; vsync is requested for the
// accelerated one only.
RendererPtr MakeRenderer(SDL_Window* window, bool software, bool vsync) {
  const Uint32 present = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (!software) {
    if (SDL_Renderer* r = SDL_CreateRenderer(
            window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | present))
      return RendererPtr(r);
    spdlog::info("video: no accelerated renderer ({}); drawing in software", SDL_GetError());
  }
  SDL_Renderer* r =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!r) throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
  return RendererPtr(r);
}

}  // namespace

SdlWindow::SdlWindow(const WindowSettings& settings) {
  // A software run draws on the CPU throughout: without this, SDL would present the software
  // renderer's pixels through an OpenGL texture when it can make one.
  if (settings.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_.reset(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags));
  if (!window_) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
  // A quarter of the canvas in each direction, so the smallest window keeps its 16:9 shape.
  SDL_SetWindowMinimumSize(window_.get(), 320, 180);
  renderer_ = MakeRenderer(window_.get(), settings.software, settings.vsync);
  SDL_RendererInfo info{};
  // Asked of SDL, because the fallback may have made another renderer than the settings wanted.
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0 && info.name) renderer_name_ = info.name;
  // Scaling the canvas into the window: smooth, not blocky.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The hint above is read when a texture is created, so it has to be set before this call.
  canvas_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_TARGET, canvasWidth(), canvasHeight()));
  if (!canvas_) throw std::runtime_error(std::string("SDL canvas texture: ") + SDL_GetError());
  // The canvas is opaque: shown by a straight copy, not blended pixel by pixel.
  SDL_SetTextureBlendMode(canvas_.get(), SDL_BLENDMODE_NONE);
}

void SdlWindow::BeginCanvas(SDL_Color clear) {
  // The target is set first, since the calls below act on the current target.
  SDL_SetRenderTarget(renderer_.get(), canvas_.get());
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_.get(), clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_.get());
}

void SdlWindow::Present() {
  SDL_Renderer* r = renderer_.get();
  // From here until the next BeginCanvas, drawing goes to the window instead of the canvas.
  SDL_SetRenderTarget(r, nullptr);
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  // Clears the whole window, as the canvas may cover only part of it; what stays uncovered forms
  // the bars.
  SDL_RenderClear(r);
  const engine::Rect v = OutputMapping().viewport();
  const SDL_FRect dst{v.x, v.y, v.w, v.h};
  SDL_RenderCopyF(r, canvas_.get(), nullptr, &dst);
  SDL_RenderPresent(r);
}

CanvasMapping SdlWindow::InputMapping() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  const engine::Vec2 size{float(w), float(h)};
  return rule_ ? rule_(size) : Letterbox({float(canvasWidth()), float(canvasHeight())}, size);
}

// On a display with two pixels per point, a 1280 x 720 window has a 2560 x 1440 output; mapping by
// the window's size would fill only part of it.
CanvasMapping SdlWindow::OutputMapping() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  const engine::Vec2 size{float(w), float(h)};
  return rule_ ? rule_(size) : Letterbox({float(canvasWidth()), float(canvasHeight())}, size);
}

void SdlWindow::SetSize(int width, int height) {
  SDL_SetWindowSize(window_.get(), width, height);
}

bool SdlWindow::fullscreen() const {
  // The desktop fullscreen flag includes this bit, so either kind of fullscreen counts.
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    spdlog::warn("video: fullscreen {} failed: {}", on ? "on" : "off", SDL_GetError());
}

}  // namespace platform::sdl
