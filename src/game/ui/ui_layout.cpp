/*
 * Turns comma-separated number text into vectors. ParseSnapShotVector accepts a list of any
 * length, and the Vec3 and Vec2 wrappers then insist on their own count, so "1, 2" parses as a
 * list but fails as a Vec3.
 */
#include "game/ui/ui_layout.h"

#include <charconv>

namespace MarloUiFramework {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<std::vector<float>> ParseSnapShotVector(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::vector<float>{};
  if (text.front() == '(') {
    if (text.back() != ')') return std::nullopt;
    // "(1, 2)" has six characters, so substr(1, 4) leaves "1, 2". A lone "(" has already failed
    // the closing check, so the size is at least two here. "()" leaves an empty text, which the
    // loop refuses, unlike "".
    text = Trim(text.substr(1, text.size() - 2));
  }
  std::vector<float> values;
  while (true) {
    const auto comma = text.find(',');
    const std::string_view part = Trim(text.substr(0, comma));
    float value = 0;
    // from_chars never looks at the locale: a decimal point is always '.'.
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The empty test refuses "1,,2" and "1,"; the end test refuses leftovers, as in "1.5f".
    if (part.empty() || error != std::errc() || end != part.data() + part.size())
      return std::nullopt;
    values.push_back(value);
    if (comma == std::string_view::npos) break;
    text = text.substr(comma + 1);
  }
  return values;
}

std::optional<engine::Vec3> ParseSnapShotVec3(std::string_view text) {
  const auto v = ParseSnapShotVector(text);
  if (!v) return std::nullopt;
  if (v->empty()) return engine::Vec3{};
  if (v->size() != 3) return std::nullopt;
  return engine::Vec3{(*v)[0], (*v)[1], (*v)[2]};
}

std::optional<engine::Vec2> ParseSnapShotVec2(std::string_view text) {
  const auto v = ParseSnapShotVector(text);
  if (!v) return std::nullopt;
  if (v->empty()) return engine::Vec2{};
  if (v->size() != 2) return std::nullopt;
  return engine::Vec2{(*v)[0], (*v)[1]};
}

}  // namespace MarloUiFramework
