#pragma once
// Sprite textures by resource path, each file loaded once through SDL_image. A path that does
// not resolve or load is remembered (and warned about once), not retried every frame.
#include <SDL.h>

#include <map>
#include <string>

#include "engine/services/resources.h"
#include "platform/sdl/sdl_handles.h"

namespace platform::sdl {

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, const engine::Resources& resources);

  // The sprite's texture, or null when it is missing.
  SDL_Texture* Sprite(const std::string& path);
  size_t size() const { return sprites_.size(); }

 private:
  SDL_Renderer* renderer_;
  const engine::Resources& resources_;
  std::map<std::string, TexturePtr, std::less<>> sprites_;
};

}  // namespace platform::sdl
