#pragma once
// The game's one matcher of the block list (blocked_words.h), made on first use.
#include <string>
#include <string_view>

#include "game/economy/profanity_filter.h"

namespace bluff {

struct BadWordFilter {
  BadWordFilter() = delete;

  // Whether a blocked word or phrase occurs in the text as a whole word. Throws
  // std::invalid_argument for an empty text.
  static bool ContainsBadWord(std::string_view text);
  // The text with each blocked word masked by '*'.
  static std::string Censor(std::string_view text);

  static const ProfanityFilter& profanityFilter();
};

}  // namespace bluff
