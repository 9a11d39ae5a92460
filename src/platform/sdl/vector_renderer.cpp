/*
 * Renders vector clips into pixels with rlottie and uploads them to a texture kept for each
 * component. Components that name the same path share one parsed clip, while size and frame are
 * tracked per component. Frame redraws only when one of these has changed. EndFrame has to follow
 * each drawn frame, since its counter is the clock by which unused textures age.
 */
#include "platform/sdl/vector_renderer.h"

#include <rlottie.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

constexpr int kMaxSide = 1024;

// rlottie writes premultiplied ARGB; SDL blends straight alpha (the software renderer has no
// custom blend modes), so the colour channels are divided back.
void Unpremultiply(std::vector<uint32_t>& pixels) {
  for (uint32_t& p : pixels) {
    const uint32_t a = p >> 24;
    if (a == 0 || a == 255) continue;
    // Adding half the alpha rounds to nearest: a channel of 64 at alpha 128 gives (16320 + 64) /
    // 128 = 128. The limit holds back a channel that is larger than its alpha.
    auto channel = [a](uint32_t v) { return std::min<uint32_t>(255, (v * 255 + a / 2) / a); };
    p = (a << 24) | (channel((p >> 16) & 0xff) << 16) | (channel((p >> 8) & 0xff) << 8) |
        channel(p & 0xff);
  }
}

}  // namespace

VectorRenderer::VectorRenderer(SDL_Renderer* renderer, const engine::Resources& resources,
                               int keep_frames)
    : renderer_(renderer), resources_(resources), keep_frames_(keep_frames) {}

VectorRenderer::~VectorRenderer() = default;

rlottie::Animation* VectorRenderer::Clip(const std::string& path) {
  auto it = clips_.find(path);
  if (it == clips_.end()) {
    std::unique_ptr<rlottie::Animation> clip;
    if (auto text = resources_.LoadText(path)) {
      // The key is rlottie's cache key; the resource path is where images of the clip would be.
      clip = rlottie::Animation::loadFromData(std::move(*text), path, resources_.root().string());
      if (!clip) spdlog::warn("vector clip '{}' is not a Lottie document", path);
    } else {
      spdlog::warn("vector clip '{}' not found", path);
    }
    // A failed clip is stored as null, so it is neither loaded nor warned about again.
    it = clips_.emplace(path, std::move(clip)).first;
  }
  return it->second.get();
}

SDL_Texture* VectorRenderer::Frame(const engine::VectorAnimation& animation, int width,
                                   int height) {
  rlottie::Animation* clip = Clip(animation.clip);
  if (!clip || width <= 0 || height <= 0) return nullptr;
  // Both sides shrink by one factor, which keeps the proportions: 2048x1024 becomes 1024x512. A
  // thin side is held at one pixel or more.
  const float shrink = std::min(1.f, float(kMaxSide) / float(std::max(width, height)));
  width = std::max(1, int(width * shrink));
  height = std::max(1, int(height * shrink));

  Target& t = targets_[&animation];
  // A new component can get the address of one that was destroyed. The weak reference is empty
  // then, and the old entry is started afresh.
  if (!t.owner.get() || t.clip != animation.clip) {
    t = Target{};
    t.owner = &animation;
    t.clip = animation.clip;
  }
  t.last_used = frame_;
  if (!t.texture || t.width != width || t.height != height) {
    t.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture.get(), SDL_BLENDMODE_BLEND);
    t.width = width;
    t.height = height;
    // No clip frame is negative, so this forces a redraw into the new texture.
    t.frame = -1;
  }
  const long long total = static_cast<long long>(clip->totalFrame());
  // rlottie counts frames from the clip's in-point.
  const float in_frame = animation.clipInfo() ? animation.clipInfo()->inFrame : 0.f;
  // Positions before the first or past the last frame show that frame.
  const long long frame = std::clamp<long long>(
      std::llround(std::floor(animation.currentFrame() - in_frame)), 0, std::max(0LL, total - 1));
  if (frame != t.frame) {
    pixels_.assign(size_t(width) * size_t(height), 0);
    rlottie::Surface surface(pixels_.data(), size_t(width), size_t(height), size_t(width) * 4);
    clip->renderSync(size_t(frame), surface);
    Unpremultiply(pixels_);
    SDL_UpdateTexture(t.texture.get(), nullptr, pixels_.data(), width * 4);
    t.frame = frame;
  }
  return t.texture.get();
}

void VectorRenderer::EndFrame() {
  std::erase_if(targets_, [this](const auto& e) {
    return !e.second.owner.get() || frame_ - e.second.last_used > keep_frames_;
  });
  ++frame_;
}

}  // namespace platform::sdl
