#pragma once
// Turned sprites for the software renderer. Drawing a turned rectangle there costs a triangle
// rasterisation per pixel every frame; a fanned hand of cards that holds still would pay that
// for every card in every frame. So each (texture, part, size, angle) is turned once into a
// texture of its own and then copied straight. Entries not used for keep_frames frames are freed.
#include <SDL.h>

#include <compare>
#include <map>

#include "platform/sdl/sdl_handles.h"

namespace platform::sdl {

class RotationCache {
 public:
  explicit RotationCache(SDL_Renderer* renderer, int keep_frames = 30)
      : renderer_(renderer), keep_frames_(keep_frames) {}

  struct Turned {
    SDL_Texture* texture = nullptr;
    SDL_FPoint offset{};  // the turned texture's top-left corner relative to the pivot
    int width = 0, height = 0;
  };
  // `source` in texture pixels, `size` the drawn size, `pivot` a point of the drawn rectangle
  // (from its top-left, y down), `degrees` clockwise on screen. Leaves the render target and clip
  // as it found them.
  Turned Get(SDL_Texture* texture, const SDL_Rect& source, SDL_FPoint size, SDL_FPoint pivot,
             float degrees);
  void EndFrame();
  size_t size() const { return entries_.size(); }

 private:
  struct Key {
    const SDL_Texture* texture;
    int sx, sy, sw, sh;
    int w, h;    // drawn size, whole pixels
    int px, py;  // pivot, quarter pixels
    int quarter_degrees;
    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    TexturePtr texture;
    Turned turned;
    long long last_used = 0;
  };

  SDL_Renderer* renderer_;
  int keep_frames_;
  long long frame_ = 0;
  std::map<Key, Entry> entries_;
};

}  // namespace platform::sdl
