#pragma once
// Rich-text labels: <b>, <i>, <u>, <color=...> and <size=...> split a string into styled runs.
// Colours are #RRGGBB, #RRGGBBAA or a name (white, black, red, green, blue, yellow, orange,
// grey/gray, cyan, magenta, purple); a tag that is not understood is shown as written, as
// Text::PlainText does. Closing tags end the innermost style of their kind; unbalanced closers
// are ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace platform::sdl {

struct RunStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  engine::Color color = engine::Color::White();
  int size = 24;
  bool operator==(const RunStyle&) const = default;
};

struct TextRun {
  std::string text;
  RunStyle style;
};

// The runs of `text`, starting from `base`; adjacent runs always differ in style.
std::vector<TextRun> ParseRichText(std::string_view text, const RunStyle& base);

// A colour tag's value, or nothing if it is not one.
std::optional<engine::Color> ParseTagColor(std::string_view value);

}  // namespace platform::sdl
