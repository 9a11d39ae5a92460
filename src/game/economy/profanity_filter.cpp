/*
 * Finds blocked words by turning each entry into a regular expression once, in the constructor,
 * and searching a normalized copy of the text. MatchableText makes that copy the same length byte
 * for byte, so Censor can use the match positions directly on the original. CheckEntry runs before
 * ToRegexPattern there, so the stored patterns come only from letters, spaces and wildcards.
 */
#include "game/economy/profanity_filter.h"

#include <stdexcept>

namespace bluff {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsNonAscii(char c) {
  // char may be signed, so without the cast a byte such as 0xC3 would be negative and fail the
  // test.
  return static_cast<unsigned char>(c) >= 0x80;
}
// Characters that may stand for a letter inside a word.
char LetterFor(char c) {
  switch (c) {
    case '0':
      return 'o';
    case '1':
      return 'i';
    case '3':
      return 'e';
    case '4':
      return 'a';
    case '5':
      return 's';
    case '7':
      return 't';
    case '@':
      return 'a';
    case '$':
      return 's';
    default:
      return c;
  }
}
// All ten digits count, not just those LetterFor changes, so one like '2' does not split a word.
bool IsWordPart(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '@' || c == '$';
}

void CheckEntry(const std::string& entry, std::size_t index) {
  auto refuse = [&](const std::string& why) {
    throw std::invalid_argument("blocked word " + std::to_string(index + 1) + " (\"" + entry +
                                "\") " + why);
  };
  if (entry.empty()) refuse("is empty");
  if (entry.size() > ProfanityFilter::kMaxEntryLength)
    refuse("is longer than " + std::to_string(ProfanityFilter::kMaxEntryLength) + " characters");
  if (entry.front() == ' ' || entry.back() == ' ') refuse("starts or ends with a space");
  for (std::size_t i = 0; i < entry.size(); ++i) {
    const char c = entry[i];
    // The last character is known not to be a space by now, so entry[i + 1] stays inside the
    // entry.
    if (c == ' ' && entry[i + 1] == ' ') refuse("has two spaces in a row");
    if (!IsAsciiLetter(c) && c != ' ' && c != '*' && c != '?')
      refuse("may only hold ASCII letters, single spaces, '*' and '?'");
  }
}

}  // namespace

ProfanityFilter::ProfanityFilter(std::vector<std::string> words) : words_(std::move(words)) {
  patterns_.reserve(words_.size());
  for (std::size_t i = 0; i < words_.size(); ++i) {
    CheckEntry(words_[i], i);
    patterns_.emplace_back(ToRegexPattern(words_[i]),
                           std::regex::ECMAScript | std::regex::icase | std::regex::optimize);
  }
}

std::string ProfanityFilter::ToRegexPattern(std::string_view entry) {
  static constexpr std::string_view kMeta = R"(\^$.|?*+()[]{}/-)";
  std::string escaped;
  for (const char c : entry) {
    if (kMeta.find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  // The wildcards were escaped along with the rest, so each escaped pair is read here as a unit:
  // "b*d" became "b\*d" and now turns into "b.*?d".
  std::string pattern;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] == '\\' && i + 1 < escaped.size()) {
      const char next = escaped[++i];
      if (next == '*') {
        pattern += ".*?";
      } else if (next == '?') {
        pattern += '.';
      } else {
        pattern += '\\';
        pattern += next;
      }
    } else {
      pattern += escaped[i];
    }
  }
  // A leading wildcard would otherwise swallow the word boundary before it.
  if (pattern.starts_with(".*?")) pattern.replace(0, 3, "(^\\b)*?");
  // The boundaries keep "ass" from matching in "class", where a letter stands before the "a".
  return "\\b" + pattern + "\\b";
}

std::string ProfanityFilter::MatchableText(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    if (IsNonAscii(out[i])) {
      out[i++] = '_';  // a word character that no entry holds
    } else if (out[i] == '_') {
      out[i++] = ' ';
    } else if (IsWordPart(out[i])) {
      std::size_t end = i;
      bool letters = false;
      while (end < out.size() && IsWordPart(out[end])) letters |= IsAsciiLetter(out[end++]);
      // A run without letters stays as it is; without this test "455" would read as "ass".
      if (letters)
        for (; i < end; ++i) out[i] = LetterFor(out[i]);
      i = end;
    } else {
      ++i;
    }
  }
  return out;
}

bool ProfanityFilter::ValidateTextContainsProfanity(std::string_view text) const {
  if (text.empty()) throw std::invalid_argument("Text is required");
  const std::string matchable = MatchableText(text);
  for (const std::regex& pattern : patterns_)
    if (std::regex_search(matchable, pattern)) return true;
  return false;
}

std::string ProfanityFilter::Censor(std::string_view text, char mask) const {
  std::string out(text);
  // Every pattern searches this unmasked copy, so the mask of one entry cannot hide a match of
  // another.
  const std::string matchable = MatchableText(text);
  for (const std::regex& pattern : patterns_) {
    for (auto it = std::sregex_iterator(matchable.begin(), matchable.end(), pattern);
         it != std::sregex_iterator(); ++it) {
      const auto from = static_cast<std::size_t>(it->position());
      // The space test looks at the original text, so an underscore that was matched as a space is
      // masked too: "bad_word" under the entry "bad word" becomes eight mask characters.
      for (std::size_t i = from; i < from + static_cast<std::size_t>(it->length()); ++i)
        if (out[i] != ' ') out[i] = mask;
    }
  }
  return out;
}

}  // namespace bluff
