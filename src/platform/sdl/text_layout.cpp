/*
 * Lays out runs of styled text as lines of positioned pieces, without drawing them. The first pass
 * cuts the runs into words, spaces and breaks, measures them through TextCache and wraps greedily.
 * The second joins neighbours of the same look and places them on a common baseline. Wrapping is
 * decided here, so the keys carry a wrap width of 0.
 */
#include "platform/sdl/text_layout.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

engine::FontStyle StyleOf(const RunStyle& s) {
  if (s.bold && s.italic) return engine::FontStyle::BoldItalic;
  if (s.bold) return engine::FontStyle::Bold;
  if (s.italic) return engine::FontStyle::Italic;
  return engine::FontStyle::Normal;
}

Uint32 Rgb(const engine::Color& c) {
  // Rounds to the nearest byte: (1, 0.5, 0) packs to 0xFF8000, the order TextCache::Get unpacks.
  auto byte = [](float v) { return Uint32(std::lround(engine::Clamp01(v) * 255)); };
  return (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

// Words, runs of spaces and line breaks, in order.
std::vector<std::string> Tokens(const std::string& text) {
  // An "a", two spaces and a "b" give three tokens. Cuts fall only at ASCII characters, so a
  // multi-byte UTF-8 character is never split.
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      out.emplace_back("\n");
      ++i;
      continue;
    }
    const bool space = text[i] == ' ';
    size_t j = i;
    while (j < text.size() && text[j] != '\n' && (text[j] == ' ') == space) ++j;
    out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

TextLayout LayoutText(TextCache& cache, const std::vector<TextRun>& runs, const TextKey& base,
                      int wrap_width, float line_spacing) {
  TextLayout layout;
  const int base_skip = cache.FontMetrics(base).line_skip;
  struct Token {
    TextKey key;
    engine::Color color;
    int width;
    bool space;
  };
  // Starts with one line, so even empty text yields a line of the base font's height.
  std::vector<std::vector<Token>> lines(1);
  int x = 0;
  for (const TextRun& run : runs) {
    TextKey key = base;
    key.size = run.style.size;
    key.style = StyleOf(run.style);
    key.underline = run.style.underline;
    key.rgb = Rgb(run.style.color);
    key.wrap_width = 0;
    for (std::string& token : Tokens(run.text)) {
      if (token == "\n") {
        lines.emplace_back();
        x = 0;
        continue;
      }
      // Read before the move below takes the token's text away.
      const bool space = token.front() == ' ';
      key.text = std::move(token);
      int w = 0, h = 0;
      if (!cache.Measure(key, w, h)) continue;
      // At a wrap width of 100, a word 40 wide at x = 65 would end at 105, so it moves down and
      // the spaces before it are dropped. A word at x = 0 stays even when too wide, as moving it
      // would only leave an empty line.
      if (!space && wrap_width > 0 && x > 0 && x + w > wrap_width) {
        while (!lines.back().empty() && lines.back().back().space) lines.back().pop_back();
        lines.emplace_back();
        x = 0;
      }
      if (space && x == 0 && lines.size() > 1) continue;  // a wrapped line starts at its word
      lines.back().push_back({key, run.style.color, w, space});
      x += w;
    }
  }
  for (auto& tokens : lines) {
    LaidLine line;
    int ascent = 0, skip = 0;
    for (const Token& t : tokens) {
      const auto m = cache.FontMetrics(t.key);
      ascent = std::max(ascent, m.ascent);
      skip = std::max(skip, m.line_skip);
    }
    int cursor = 0;
    for (const Token& t : tokens) {
      // Font, alignment and wrap width come from base and need no comparison. The colour is
      // compared besides rgb, because different colours can round to the same bytes.
      if (!line.pieces.empty() && line.pieces.back().key.rgb == t.key.rgb &&
          line.pieces.back().key.size == t.key.size &&
          line.pieces.back().key.style == t.key.style &&
          line.pieces.back().key.underline == t.key.underline &&
          line.pieces.back().color == t.color) {
        line.pieces.back().key.text += t.key.text;
        line.pieces.back().width += t.width;
      } else {
        const int piece_ascent = cache.FontMetrics(t.key).ascent;
        // Smaller text is pushed down to share the baseline: an ascent of 20 on a line with ascent
        // 30 starts 10 below the top.
        line.pieces.push_back({t.key, t.color, cursor, ascent - piece_ascent, t.width});
      }
      cursor += t.width;
    }
    line.width = cursor;
    // A line without tokens takes the base font's height; a skip of 20 at spacing 1.2 gives 24.
    line.height = int(std::lround((skip > 0 ? skip : base_skip) * line_spacing));
    layout.width = std::max(layout.width, line.width);
    layout.height += line.height;
    layout.lines.push_back(std::move(line));
  }
  return layout;
}

}  // namespace platform::sdl
