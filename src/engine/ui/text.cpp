/*
 * Scans a label's string once from left to right, dropping the tags it knows and copying the rest.
 */
#include "engine/ui/text.h"

#include <array>
#include <string_view>

namespace engine {

namespace {

// The tag names rich text understands; anything else in angle brackets is shown as written.
bool IsStyleTag(std::string_view tag) {
  // "/color" and "color=red" both reduce to "color" before the comparison.
  if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
  const size_t end = tag.find('=');
  const std::string_view name = tag.substr(0, end);
  constexpr std::array<std::string_view, 5> kNames{"b", "i", "u", "color", "size"};
  for (auto known : kNames)
    if (name == known) return true;
  return false;
}

}  // namespace

std::string Text::PlainText() const {
  if (!richText) return text;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      // A rejected '<' is copied alone and the scan goes on inside the brackets, so "a<x<b>" gives
      // "a<x".
      if (close != std::string::npos &&
          IsStyleTag(std::string_view(text).substr(i + 1, close - i - 1))) {
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace engine
