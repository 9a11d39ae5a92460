#pragma once
// Draws the UI tree of every loaded scene into the window's canvas, back to front in the
// engine's draw order (scenes in load order, pre-order, later siblings on top): images (sprite or
// plain colour, tint, fill), text, vector animations; each with its z rotation about its pivot,
// the alpha of the canvas groups above it, and clipped to the masks above it.
#include <SDL.h>

#include <optional>

#include "engine/core/engine.h"
#include "engine/services/resources.h"
#include "platform/sdl/rotation_cache.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/texture_cache.h"
#include "platform/sdl/vector_renderer.h"

namespace engine {
class Graphic;
class Image;
class Text;
class VectorAnimation;
}  // namespace engine

namespace platform::sdl {

class SdlWindow;

class UiRenderer {
 public:
  UiRenderer(SdlWindow& window, const engine::Resources& resources);

  // The canvas colour behind everything.
  SDL_Color background{0, 0, 0, 255};

  // Draws one frame into the canvas (not yet shown; SdlWindow::Present does that).
  void Draw(const engine::Engine& engine);

  TextureCache& textures() { return textures_; }
  TextCache& texts() { return texts_; }
  long long graphicsDrawn() const { return drawn_; }

 private:
  // Where a graphic goes: its rectangle in canvas space with the pivot at the place its
  // ancestors' rotations put it, and its total rotation (degrees, counter-clockwise).
  struct Placement {
    engine::Rect rect;
    engine::Vec2 pivot;  // on the canvas
    float angle = 0;
  };
  static Placement Place(const engine::Graphic& graphic);

  void DrawImage(const engine::Image& image, const Placement& at, float alpha);
  void DrawText(const engine::Text& text, const Placement& at, float alpha);
  // Text with style tags or extra line spacing: laid out piece by piece.
  void DrawLaidOut(const engine::Text& text, const TextKey& base, const Placement& at, float alpha);
  void DrawVector(const engine::VectorAnimation& animation, const Placement& at, float alpha);
  // Copies `texture` (or its source part) into a canvas rectangle, rotated about the pivot.
  void Copy(SDL_Texture* texture, const SDL_Rect* source, engine::Rect dst, const Placement& at,
            engine::Color tint);
  // A plain colour rectangle, rotated about the pivot.
  void Fill(engine::Rect dst, const Placement& at, engine::Color tint);
  void DrawRadial(SDL_Texture* texture, const Placement& at, float amount, engine::Color tint);

  SdlWindow& window_;
  SDL_Renderer* renderer_;
  TextureCache textures_;
  TextCache texts_;
  VectorRenderer vectors_;
  std::optional<RotationCache> rotations_;
  long long drawn_ = 0;
};

}  // namespace platform::sdl
