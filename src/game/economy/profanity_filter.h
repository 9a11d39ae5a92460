#pragma once
// A matcher of a block list of words and phrases. An entry matches only as a whole word (or
// whole phrase) at word boundaries, ignoring case; "*" in an entry stands for any run of
// characters (shortest first) and "?" for exactly one.
//
// What counts as a word is widened for names: a letter outside ASCII is part of the word it sits
// in (so a blocked word is not found inside "Zoëass"), an underscore separates words like a space,
// and inside a word that has letters the digits and symbols players use for letters read as
// those letters ("sh1t", "a$$", "f@g").
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace bluff {

class ProfanityFilter {
 public:
  // Throws std::invalid_argument naming the entry when one is empty, has characters other than
  // ASCII letters, single inner spaces and the wildcards, or is longer than kMaxEntryLength.
  explicit ProfanityFilter(std::vector<std::string> words);

  static constexpr std::size_t kMaxEntryLength = 32;

  const std::vector<std::string>& BlackListWords() const { return words_; }

  // The regular expression of one entry (ECMAScript grammar).
  static std::string ToRegexPattern(std::string_view entry);

  // Whether any entry matches anywhere in the text. Throws std::invalid_argument("Text is
  // required") for an empty text.
  bool ValidateTextContainsProfanity(std::string_view text) const;

  // The text with every character of every match replaced by `mask` (spaces stay).
  std::string Censor(std::string_view text, char mask = '*') const;

  // The text as the entries are matched against it: the same length, character for character.
  static std::string MatchableText(std::string_view text);

 private:
  std::vector<std::string> words_;
  std::vector<std::regex> patterns_;
};

}  // namespace bluff
