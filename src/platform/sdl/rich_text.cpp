/*
 * Turns marked-up text into runs of one style each. ParseRichText scans the characters, gathers
 * plain text and hands whatever stands between angle brackets to ApplyTag, which updates the
 * current style and the stacks of open tags. When a tag is accepted, the text gathered so far is
 * closed off under the old style; when it is refused, its characters stay in the text.
 */
#include "platform/sdl/rich_text.h"

#include <array>
#include <charconv>
#include <utility>

namespace platform::sdl {

using engine::Color;

namespace {

std::optional<unsigned> Hex(std::string_view digits) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // The whole string has to be hexadecimal: stopping early, as at the g in "12g4", counts as
  // failure, and so does overflow.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::string_view Unquote(std::string_view v) {
  // The size test keeps a lone quote mark from matching itself as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// The values of the tags still open, innermost last, with one stack per kind, so that closing one
// kind leaves the others alone.
struct Styles {
  std::vector<bool> bold, italic, underline;
  std::vector<Color> color;
  std::vector<int> size;
};

// Applies one tag (without its angle brackets); false if it is not a style tag.
bool ApplyTag(std::string_view tag, RunStyle& style, const RunStyle& base, Styles& stack) {
  const bool closing = !tag.empty() && tag.front() == '/';
  if (closing) tag.remove_prefix(1);
  const size_t eq = tag.find('=');
  const std::string_view name = tag.substr(0, eq);
  const std::string_view value = eq == std::string_view::npos ? "" : Unquote(tag.substr(eq + 1));
  auto flag = [&](std::vector<bool>& s, bool& field, bool base_value) {
    // These tags take no value, so <b=1> is refused and shown as text.
    if (eq != std::string_view::npos) return false;
    if (closing) {
      if (!s.empty()) s.pop_back();
      // The style falls back to the enclosing tag, or to the base when none is left: after
      // <b><b></b> the text is still bold.
      field = s.empty() ? base_value : s.back();
    } else {
      s.push_back(true);
      field = true;
    }
    return true;
  };
  if (name == "b") return flag(stack.bold, style.bold, base.bold);
  if (name == "i") return flag(stack.italic, style.italic, base.italic);
  if (name == "u") return flag(stack.underline, style.underline, base.underline);
  if (name == "color") {
    if (closing) {
      if (!stack.color.empty()) stack.color.pop_back();
      style.color = stack.color.empty() ? base.color : stack.color.back();
      return true;
    }
    const auto c = ParseTagColor(value);
    // Returning before anything is pushed keeps the stack in step with the tags that were
    // accepted.
    if (!c) return false;
    stack.color.push_back(*c);
    style.color = *c;
    return true;
  }
  if (name == "size") {
    if (closing) {
      if (!stack.size.empty()) stack.size.pop_back();
      style.size = stack.size.empty() ? base.size : stack.size.back();
      return true;
    }
    int size = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The value must be a whole number from 1 to 500 with nothing after it, so "30px" is refused.
    if (ec != std::errc() || end != value.data() + value.size() || size <= 0 || size > 500)
      return false;
    stack.size.push_back(size);
    style.size = size;
    return true;
  }
  return false;
}

}  // namespace

std::optional<Color> ParseTagColor(std::string_view v) {
  if (!v.empty() && v.front() == '#') {
    v.remove_prefix(1);
    const auto value = Hex(v);
    if (!value) return std::nullopt;
    // The digit count decides the form, since Hex also accepts other lengths.
    if (v.size() == 6) return Color::Hex(*value);
    // With eight digits the low byte is alpha: ff000080 splits into ff0000 and 128 / 255, about
    // 0.5.
    if (v.size() == 8) return Color::Hex(*value >> 8, float(*value & 0xff) / 255.f);
    return std::nullopt;
  }
  static constexpr std::array<std::pair<std::string_view, unsigned>, 13> kNames{{
      {"white", 0xffffff},
      {"black", 0x000000},
      {"red", 0xff0000},
      {"green", 0x008000},
      {"blue", 0x0000ff},
      {"yellow", 0xffff00},
      {"orange", 0xffa500},
      {"grey", 0x808080},
      {"gray", 0x808080},
      {"cyan", 0x00ffff},
      {"magenta", 0xff00ff},
      {"purple", 0x800080},
      {"lime", 0x00ff00},
  }};
  for (auto [name, rgb] : kNames)
    if (v == name) return Color::Hex(rgb);
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, const RunStyle& base) {
  std::vector<TextRun> runs;
  RunStyle style = base;
  Styles stack;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    // Tags that cancel out must not split a run: in "a<b></b>c" the "c" joins the run holding "a".
    if (!runs.empty() && runs.back().style == style)
      runs.back().text += pending;
    else
      runs.push_back({std::move(pending), style});
    // A moved-from string has no guaranteed content, so it is emptied before being used again.
    pending.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        // The tag is tried on copies because flush still needs the old style for the text before
        // it.
        RunStyle next = style;
        Styles next_stack = stack;
        if (ApplyTag(text.substr(i + 1, close - i - 1), next, base, next_stack)) {
          flush();
          style = next;
          stack = std::move(next_stack);
          i = close;
          continue;
        }
      }
    }
    // Only this one character is taken as text and the scan resumes right after it, so in "<<b>"
    // the first bracket is shown and the <b> still works.
    pending += text[i];
  }
  flush();
  return runs;
}

}  // namespace platform::sdl
