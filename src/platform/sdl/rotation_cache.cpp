/*
 * Keeps ready-made turned copies of sprites. Get rounds the request to a key and returns the
 * stored copy if there is one; otherwise it renders the sprite into a new target texture just
 * large enough for the turned rectangle. Each use stamps the entry with the current frame number,
 * and EndFrame drops stale entries and advances that number, so it has to be called once per
 * frame.
 */
#include "platform/sdl/rotation_cache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::sdl {

RotationCache::Turned RotationCache::Get(SDL_Texture* texture, const SDL_Rect& source,
                                         SDL_FPoint size, SDL_FPoint pivot, float degrees) {
  // Angles are rounded to quarter degrees so that tiny changes share an entry: 372.1 becomes 12.1,
  // then 48 quarters, which is drawn as 12 degrees.
  const int quarter_degrees = int(std::lround(std::fmod(degrees, 360.f) * 4));
  const Key key{texture,
                source.x,
                source.y,
                source.w,
                source.h,
                int(std::lround(size.x)),
                int(std::lround(size.y)),
                int(std::lround(pivot.x * 4)),
                int(std::lround(pivot.y * 4)),
                quarter_degrees};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.last_used = frame_;
    return it->second.turned;
  }
  // The rectangle's corners turned about the pivot (screen space, y down, clockwise).
  const float radians = float(quarter_degrees) / 4 * std::numbers::pi_v<float> / 180;
  const float c = std::cos(radians), s = std::sin(radians);
  const float w = float(key.w), h = float(key.h);
  const SDL_FPoint corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  SDL_FPoint turned[4];
  float min_x = 1e9f, min_y = 1e9f, max_x = -1e9f, max_y = -1e9f;
  for (int i = 0; i < 4; ++i) {
    const float dx = corners[i].x - pivot.x, dy = corners[i].y - pivot.y;
    turned[i] = {dx * c - dy * s, dx * s + dy * c};
    min_x = std::min(min_x, turned[i].x);
    min_y = std::min(min_y, turned[i].y);
    max_x = std::max(max_x, turned[i].x);
    max_y = std::max(max_y, turned[i].y);
  }
  // One spare pixel on each side leaves room for soft edges. With x from -10.3 to 20.4, left is
  // -12 and the width is 21 + 12 + 1 = 34.
  const float left = std::floor(min_x) - 1, top = std::floor(min_y) - 1;
  const int tw = int(std::ceil(max_x) - left) + 1, th = int(std::ceil(max_y) - top) + 1;

  Entry entry;
  entry.texture.reset(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th));
  // Nothing is stored on failure, so the caller gets a null texture and the next call tries again.
  if (!entry.texture) return {};
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);

  // Target and clip are read before the switch so that both can be put back at the end.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer_, &clip);
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  SDL_SetRenderTarget(renderer_, entry.texture.get());
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // Turned once with the renderer's own rotated copy (smooth edges, exact right angles); its
  // cost no longer matters once it is cached. Copied as is, alpha included: blending onto the
  // cleared texture would darken soft edges.
  const SDL_FRect dst{-left - pivot.x, -top - pivot.y, w, h};
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &mode);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  // The key holds no tint, so the copy is made at full colour and alpha; a tint baked in here
  // would show up for every later user of the entry.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderCopyExF(renderer_, texture, &source, &dst, double(quarter_degrees) / 4, &pivot,
                    SDL_FLIP_NONE);
  SDL_SetTextureBlendMode(texture, mode);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);

  // The raw pointer stays good when the entry moves into the map, because only ownership of the
  // texture changes hands. It lasts until EndFrame drops the entry.
  entry.turned = {entry.texture.get(), {left, top}, tw, th};
  entry.last_used = frame_;
  return entries_.emplace(key, std::move(entry)).first->second.turned;
}

void RotationCache::EndFrame() {
  // With keep_frames_ at 30, an entry last used in frame 0 goes at the end of frame 31.
  std::erase_if(entries_,
                [this](const auto& e) { return frame_ - e.second.last_used > keep_frames_; });
  ++frame_;
}

}  // namespace platform::sdl
