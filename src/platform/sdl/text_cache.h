#pragma once
// Text drawn through SDL_ttf. Fonts are opened once per (file, size); each distinct label
// (font, size, style, text, colour, wrap width) is rendered once into a texture and reused while
// it is drawn. A texture not drawn for `keep_frames` frames is freed, so changing labels (timers,
// counters) do not pile up.
#include <SDL.h>

#include <compare>
#include <map>
#include <string>

#include "engine/services/resources.h"
#include "engine/ui/text.h"
#include "platform/sdl/sdl_handles.h"

namespace platform::sdl {

struct TextKey {
  std::string font;
  int size = 0;
  engine::FontStyle style = engine::FontStyle::Normal;
  std::string text;
  Uint32 rgb = 0;
  int wrap_width = 0;  // 0: one line per '\n'
  int align = 0;       // TTF_WRAPPED_ALIGN_*
  bool underline = false;
  auto operator<=>(const TextKey&) const = default;
};

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, const engine::Resources& resources, int keep_frames = 120);

  // The rendered label; texture is null for empty text or a font that cannot be opened.
  TextTexture Get(const TextKey& key);
  // Size of one line of the key's text (wrap width ignored); false if the font cannot be had.
  bool Measure(const TextKey& key, int& width, int& height);
  // Font metrics in pixels: distance from the top of a line to the baseline, and line height.
  struct Metrics {
    int ascent = 0;
    int line_skip = 0;
  };
  Metrics FontMetrics(const TextKey& key);
  // Frees what has not been used lately; call once per frame.
  void EndFrame();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    TexturePtr texture;
    int width = 0, height = 0;
    long long last_used = 0;
  };
  TTF_Font* Font(const TextKey& key);

  SDL_Renderer* renderer_;
  const engine::Resources& resources_;
  int keep_frames_;
  long long frame_ = 0;
  std::map<std::pair<std::string, int>, FontPtr> fonts_;   // by file path and size
  std::map<std::string, std::string, std::less<>> files_;  // font resource + style -> file
  std::map<TextKey, Entry> entries_;
};

}  // namespace platform::sdl
