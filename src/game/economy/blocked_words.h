#pragma once
// The block list of the user-name filter: plain English spellings in lower case, single words and
// a few phrases with single spaces. Digit and symbol spellings ("sh1t", "a$$") need no entries of
// their own: the filter reads those characters as the letters they stand for.
#include <span>
#include <string_view>

namespace bluff {

std::span<const std::string_view> BlockedWords();

}  // namespace bluff
