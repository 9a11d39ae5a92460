/*
 * Turns a TextKey into a texture, rendering it on the first request and reusing it later. Font
 * finds the file and opens the TTF_Font for Get, Measure and FontMetrics alike. Get stamps a label
 * with the current frame and EndFrame frees labels whose stamp is too old, so a returned texture
 * belongs to the cache and should be asked for again each frame. The cache must be destroyed
 * before the renderer and SDL_ttf, on which its textures and fonts depend.
 */
#include "platform/sdl/text_cache.h"

#include <spdlog/spdlog.h>

namespace platform::sdl {

namespace {

bool IsBold(engine::FontStyle s) {
  return s == engine::FontStyle::Bold || s == engine::FontStyle::BoldItalic;
}
bool IsItalic(engine::FontStyle s) {
  return s == engine::FontStyle::Italic || s == engine::FontStyle::BoldItalic;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const engine::Resources& resources, int keep_frames)
    : renderer_(renderer), resources_(resources), keep_frames_(keep_frames) {}

// One TTF_Font serves all styles of a file and size, so style and alignment are set on each call.
// They hold only until the next Font call, which may change them.
TTF_Font* TextCache::Font(const TextKey& key) {
  const std::string& font = key.font;
  const int size = key.size;
  const engine::FontStyle style = key.style;
  // A bold face of its own ("Fonts/DejaVuSans-Bold") looks better than an emboldened regular one.
  const bool bold = IsBold(style);
  const std::string file_key = font + (bold ? "#bold" : "");
  auto file_it = files_.find(file_key);
  bool synthetic_bold = false;
  if (file_it == files_.end()) {
    // Tries the bold file, then the regular one. An empty path is stored for a font not found, so
    // the search and its warning happen once per key.
    std::optional<std::filesystem::path> file;
    if (bold) file = resources_.Resolve(font + "-Bold");
    if (!file) file = resources_.Resolve(font);
    if (!file) spdlog::warn("font '{}' not found", font);
    file_it = files_.emplace(file_key, file ? file->string() : std::string()).first;
  }
  const std::string& path = file_it->second;
  if (path.empty()) return nullptr;
  // Bold text that ended up with the regular file is emboldened by SDL_ttf; a real bold face must
  // not be thickened again.
  synthetic_bold = bold && path.find("-Bold") == std::string::npos;

  auto& slot = fonts_[{path, size}];
  if (!slot) {
    slot.reset(TTF_OpenFont(path.c_str(), size));
    if (!slot) {
      spdlog::warn("font '{}' at size {} did not open: {}", path, size, TTF_GetError());
      return nullptr;
    }
  }
  int ttf_style = TTF_STYLE_NORMAL;
  if (synthetic_bold) ttf_style |= TTF_STYLE_BOLD;
  if (IsItalic(style)) ttf_style |= TTF_STYLE_ITALIC;
  if (key.underline) ttf_style |= TTF_STYLE_UNDERLINE;
  // Setting a style can discard SDL_ttf's rendered glyphs, so it is skipped when nothing changes.
  if (TTF_GetFontStyle(slot.get()) != ttf_style) TTF_SetFontStyle(slot.get(), ttf_style);
  TTF_SetFontWrappedAlign(slot.get(), key.align);
  return slot.get();
}

TextTexture TextCache::Get(const TextKey& key) {
  if (key.text.empty() || key.size <= 0) return {};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Entry entry;
    if (TTF_Font* font = Font(key)) {
      // The Uint8 casts drop the higher bytes: 0x336699 gives 0x33, 0x66 and 0x99.
      const SDL_Color color{Uint8(key.rgb >> 16), Uint8(key.rgb >> 8), Uint8(key.rgb), 255};
      // Wrapped rendering also breaks at '\n'; a width of 0 wraps only there.
      SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), color,
                                                        static_cast<Uint32>(key.wrap_width)));
      if (surface) {
        entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        entry.width = surface->w;
        entry.height = surface->h;
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
      } else {
        spdlog::warn("text '{}' did not render: {}", key.text, TTF_GetError());
      }
    }
    // Failures are stored too, with a null texture, so a label that cannot be drawn is not tried
    // again every frame.
    it = entries_.emplace(key, std::move(entry)).first;
  }
  it->second.last_used = frame_;
  return {it->second.texture.get(), it->second.width, it->second.height};
}

bool TextCache::Measure(const TextKey& key, int& width, int& height) {
  width = height = 0;
  if (key.size <= 0) return false;
  TTF_Font* font = Font(key);
  return font && TTF_SizeUTF8(font, key.text.c_str(), &width, &height) == 0;
}

TextCache::Metrics TextCache::FontMetrics(const TextKey& key) {
  if (key.size <= 0) return {};
  TTF_Font* font = Font(key);
  if (!font) return {};
  return {TTF_FontAscent(font), TTF_FontLineSkip(font)};
}

void TextCache::EndFrame() {
  // With 120 frames kept, a label last drawn in frame 10 survives the end of frame 130 and is
  // freed at the end of 131.
  std::erase_if(entries_,
                [this](const auto& e) { return frame_ - e.second.last_used > keep_frames_; });
  ++frame_;
}

}  // namespace platform::sdl
