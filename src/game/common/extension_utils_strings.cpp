// String helpers of ExtensionUtils.
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "game/common/extension_utils.h"

namespace bluff {
namespace {

// UTF-8 continuation bytes have 10 as their top two bits: 0xA9 masked with 0xC0 is 0x80, while a
// lead byte such as 0xC3 gives 0xC0.
bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
bool IsAsciiUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
// The cast matters because std::isspace is undefined for negative values, which bytes from 0x80 up
// are where char is signed.
bool IsAsciiSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

// A space follows every item, the last included: {"a", "b"} gives "a b ". An empty array gives an
// empty string.
std::string ExtensionUtils::ConvertStringArrayToString(const std::vector<std::string>& array) {
  std::string out;
  for (const auto& item : array) {
    out += item;
    out += ' ';
  }
  return out;
}

// Counts code points, not bytes, so a multi-byte character is never cut in half. For the bytes C3
// A9 21 and a limit of 1, the lead byte moves end to 1, the continuation byte moves it to 2, and
// both bytes are kept. A negative limit counts as 0.
std::string ExtensionUtils::Truncate(std::string_view value, int maxLength) {
  if (maxLength < 0) maxLength = 0;
  std::size_t end = 0;
  for (int chars = 0; end < value.size() && chars < maxLength; ++chars) {
    ++end;
    while (end < value.size() && IsUtf8Continuation(value[end])) ++end;
  }
  return std::string(value.substr(0, end));
}

// Cuts digits off the decimal text instead of scaling and rounding, so the result moves toward
// zero: 2.789 with 2 places keeps four characters, "2.78". Infinities, NaN and a negative number
// of places return the value unchanged.
float ExtensionUtils::TruncateDecimal(float value, int places) {
  if (!std::isfinite(value) || places < 0) return value;
  // The shortest fixed-point text that reads back as the same float is the value as written.
  std::array<char, 64> text{};
  auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc()) return value;
  std::string_view digits(text.data(), static_cast<std::size_t>(end - text.data()));
  if (const auto dot = digits.find('.'); dot != std::string_view::npos) {
    // With 0 places the point goes too. The later min covers values with fewer decimals than asked
    // for, such as 2.5 with 4 places.
    const std::size_t keep = places == 0 ? dot : dot + 1 + static_cast<std::size_t>(places);
    digits = digits.substr(0, std::min(keep, digits.size()));
  }
  float result = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), result);
  // A value cut down to zero keeps its sign: -0.04 with 1 place gives -0.0.
  return result == 0 ? std::copysign(0.f, value) : result;
}

std::string ExtensionUtils::Ordinal(int number) {
  const int last_two = number % 100;
  // The teens are tested before the last digit, which would mislead: 112 leaves 12 and gets "th",
  // while 121 leaves 21 and goes on to "st". Zero and negative numbers take "th".
  if (last_two == 11 || last_two == 12 || last_two == 13) return std::to_string(number) + "th";
  switch (number % 10) {
    case 1:
      return std::to_string(number) + "st";
    case 2:
      return std::to_string(number) + "nd";
    case 3:
      return std::to_string(number) + "rd";
    default:
      return std::to_string(number) + "th";
  }
}

std::string ExtensionUtils::AddSpacesForCamelCase(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each capital is split off on its own, so "PlayWithBots" becomes "Play With Bots" but
    // "UIScreen" becomes "U I Screen". An existing space is not doubled.
    if (i > 0 && IsAsciiUpper(text[i]) && text[i - 1] != ' ') out += ' ';
    out += text[i];
  }
  return out;
}

std::string ExtensionUtils::RemoveWhitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (!IsAsciiSpace(c)) out += c;
  return out;
}

// Checks the form only and looks nothing up. The scheme is tested first, then the authority is cut
// down to host and port; the path, query and fragment are held only to the ban on blanks and
// control characters.
bool ExtensionUtils::IsValidURL(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;  // no blanks or control characters anywhere
  }
  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), then ':'
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text.substr(0, colon))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return false;
  std::string_view rest = text.substr(colon + 1);
  if (rest.empty()) return false;
  if (!rest.starts_with("//")) return true;  // e.g. mailto:someone@example.org
  std::string_view authority = rest.substr(2);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // Drops user information such as "user@" so that its colon is not taken for the start of a port.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos)
    authority = authority.substr(at + 1);
  std::string_view host = authority;
  // An IPv6 address contains colons itself, so its host ends at the bracket. From here on
  // authority holds only what follows the host: "[::1]:8080" splits into "::1" and ":8080".
  if (host.starts_with('[')) {  // IPv6 literal
    const auto close = host.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    authority = host.substr(close + 1);
    host = host.substr(1, close - 1);
    if (!authority.empty() && !authority.starts_with(':')) return false;
  } else if (const auto port = host.find(':'); port != std::string_view::npos) {
    authority = host.substr(port);
    host = host.substr(0, port);
  } else {
    authority = {};
  }
  const bool is_file = text.substr(0, colon) == "file";
  if (host.empty() && !is_file) return false;
  if (authority.starts_with(':')) {
    const auto port = authority.substr(1);
    if (port.size() > 5) return false;
    for (char c : port)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  // Bytes from 0x80 up pass, which admits host names written in UTF-8; the colon is there for IPv6
  // text.
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_' &&
        c != ':' && c != '%' && c != '~' && static_cast<unsigned char>(c) < 0x80)
      return false;
  return true;
}

}  // namespace bluff
