#include "game/economy/bad_word_filter.h"

#include "game/economy/blocked_words.h"

namespace bluff {

const ProfanityFilter& BadWordFilter::profanityFilter() {
  // Read-only once made, so every thread's engine shares it.
  static const ProfanityFilter filter(
      std::vector<std::string>(BlockedWords().begin(), BlockedWords().end()));
  return filter;
}

bool BadWordFilter::ContainsBadWord(std::string_view text) {
  return profanityFilter().ValidateTextContainsProfanity(text);
}

std::string BadWordFilter::Censor(std::string_view text) {
  return profanityFilter().Censor(text);
}

}  // namespace bluff
