#pragma once
// Sprite textures by resource path, each file loaded once through SDL_image. A path that does
// not resolve or load is remembered (and warned about once), not retried every frame.
#include <SDL.h>

#include <map>
#include <set>
#include <string>

#include "engine/services/resources.h"
#include "platform/sdl/sdl_handles.h"

namespace platform::sdl {

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, const engine::Resources& resources);

  // The sprite's texture, or null when it is missing.
  SDL_Texture* Sprite(const std::string& path);
  // Whether a sprite has no transparent pixels (its file has no alpha channel), so that an
  // untinted copy of it may skip blending, which the software renderer pays for per pixel.
  bool IsOpaque(const SDL_Texture* texture) const { return opaque_.count(texture) > 0; }
  size_t size() const { return sprites_.size(); }

 private:
  SDL_Renderer* renderer_;
  const engine::Resources& resources_;
  std::map<std::string, TexturePtr, std::less<>> sprites_;
  std::set<const SDL_Texture*> opaque_;
};

}  // namespace platform::sdl
