#pragma once
// Lays rich text out in lines: runs split into words, wrapped at a width, pieces of one style
// on one line merged, each line's pieces sharing a baseline. Used for labels with style tags
// or a line spacing other than 1; plain labels go through SDL_ttf's own wrapping.
#include <string>
#include <vector>

#include "platform/sdl/rich_text.h"
#include "platform/sdl/text_cache.h"

namespace platform::sdl {

struct LaidPiece {
  TextKey key;  // one line's worth of text in one style
  engine::Color color;
  int x = 0;         // from the line's left end, pixels
  int baseline = 0;  // distance of the piece's top below the line's top
  int width = 0;
};

struct LaidLine {
  std::vector<LaidPiece> pieces;
  int width = 0;
  int height = 0;
};

struct TextLayout {
  std::vector<LaidLine> lines;
  int width = 0;
  int height = 0;
};

// `base` gives the font and the unstyled look; wrap_width 0 breaks only at '\n'.
TextLayout LayoutText(TextCache& cache, const std::vector<TextRun>& runs, const TextKey& base,
                      int wrap_width, float line_spacing);

}  // namespace platform::sdl
