/*
 * Loads each sprite on first request and keeps the outcome, texture or null, under its path for as
 * long as the cache lives.
 */
#include "platform/sdl/texture_cache.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

namespace platform::sdl {

TextureCache::TextureCache(SDL_Renderer* renderer, const engine::Resources& resources)
    : renderer_(renderer), resources_(resources) {}

SDL_Texture* TextureCache::Sprite(const std::string& path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second.get();
  TexturePtr texture;
  if (auto file = resources_.Resolve(path)) {
    SurfacePtr surface(IMG_Load(file->string().c_str()));
    if (surface) texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (texture) {
      // A palette or a colour key counts as alpha too, since either can hide single pixels
      // although the format has no alpha channel.
      const bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format) ||
                         surface->format->palette != nullptr || SDL_HasColorKey(surface.get());
      SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
      if (!alpha) opaque_.insert(texture.get());
    } else {
      spdlog::warn("sprite '{}' did not load: {}", path, surface ? SDL_GetError() : IMG_GetError());
    }
  } else {
    spdlog::warn("sprite '{}' not found", path);
  }
  // A failed load is stored as null, so the next call ends at the lookup above.
  return sprites_.emplace(path, std::move(texture)).first->second.get();
}

}  // namespace platform::sdl
