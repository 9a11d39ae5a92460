/*
 * Clean and Filter share one pass that reduces text to a short ASCII name and differ in whether
 * '*' survives; Filter then adds the fallback and the masking.
 */
#include "game/economy/user_name.h"

#include "game/economy/bad_word_filter.h"

namespace bluff {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool Kept(char c, bool keepMask) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (keepMask && c == '*');
}

std::string CleanName(std::string_view typed, bool keepMask) {
  std::string out;
  bool pendingSpace = false;
  for (const char c : typed) {
    if (IsSpace(c)) {
      // A space is owed until a kept character follows, so "  a - b " gives "a b".
      pendingSpace = !out.empty();
    } else if (Kept(c, keepMask)) {
      if (pendingSpace) out += ' ';
      pendingSpace = false;
      out += c;
    }
  }
  // The cut can land right after a space, which the loop below then removes.
  if (out.size() > UserName::kMaxLength) out.resize(UserName::kMaxLength);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::string UserName::Clean(std::string_view typed) {
  return CleanName(typed, false);
}

std::string UserName::Filter(std::string_view name) {
  const std::string cleaned = CleanName(name, true);
  if (cleaned.empty()) return std::string(kFallback);
  return BadWordFilter::Censor(cleaned);
}

}  // namespace bluff
