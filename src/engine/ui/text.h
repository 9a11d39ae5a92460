#pragma once
// A label: a string drawn with a font (resource path), size, style, colour and alignment.
// With richText, <b>, <i>, <u>, <color=...> and <size=...> tags style parts of the string.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

class Text : public Graphic {
 public:
  // Also reachable as Text::FontStyle and Text::TextAnchor.
  using FontStyle = engine::FontStyle;
  using TextAnchor = engine::TextAnchor;

  std::string text;
  std::string font = "Fonts/DejaVuSans";
  int fontSize = 24;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  bool bestFit = false;  // shrink the font (down to 1) until the text fits its rectangle
  float lineSpacing = 1;

  void SetText(std::string value) { text = std::move(value); }
  // The characters that are shown: the text with its rich-text tags removed (when richText).
  std::string PlainText() const;
};

}  // namespace engine
