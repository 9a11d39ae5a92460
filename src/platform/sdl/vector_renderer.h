#pragma once
// Frames of VectorAnimation components, rendered by rlottie into one streaming texture per
// component. A texture is redrawn only when its frame or size changes, and dropped when its
// component has not been drawn for a while (or is gone).
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/services/resources.h"
#include "engine/ui/vector_animation.h"
#include "platform/sdl/sdl_handles.h"

namespace rlottie {
class Animation;
}

namespace platform::sdl {

class VectorRenderer {
 public:
  VectorRenderer(SDL_Renderer* renderer, const engine::Resources& resources, int keep_frames = 120);
  ~VectorRenderer();

  // The component's current frame at the given pixel size (capped), or null when its clip
  // cannot be loaded.
  SDL_Texture* Frame(const engine::VectorAnimation& animation, int width, int height);
  void EndFrame();

 private:
  struct Target {
    engine::WeakRef<const engine::VectorAnimation> owner;
    std::string clip;
    TexturePtr texture;
    int width = 0, height = 0;
    long long frame = -1;
    long long last_used = 0;
  };
  rlottie::Animation* Clip(const std::string& path);

  SDL_Renderer* renderer_;
  const engine::Resources& resources_;
  int keep_frames_;
  long long frame_ = 0;
  std::map<std::string, std::unique_ptr<rlottie::Animation>> clips_;  // null: failed to load
  std::map<const engine::VectorAnimation*, Target> targets_;
  std::vector<uint32_t> pixels_;
};

}  // namespace platform::sdl
