/*
 * Holds the blocked words and phrases as one compile-time array and hands out a view of it. The
 * array's size follows from its initialiser, so an entry is added by writing it into the list, in
 * lower case and with single spaces inside a phrase.
 */
#include "game/economy/blocked_words.h"

#include <array>

namespace bluff {
namespace {

using namespace std::string_view_literals;

// Inflections are listed where players use them: an entry matches whole words only.
constexpr std::array kWords{
    "arse"sv,          "arsehole"sv,  "ass"sv,          "asshole"sv,        "assholes"sv,
    "bastard"sv,       "bellend"sv,   "bitch"sv,        "bitches"sv,        "bollocks"sv,
    "bullshit"sv,      "cock"sv,      "cocksucker"sv,   "crap"sv,           "cum"sv,
    "cunt"sv,          "dick"sv,      "dickhead"sv,     "dildo"sv,          "douche"sv,
    "douchebag"sv,     "fag"sv,       "faggot"sv,       "fuck"sv,           "fucked"sv,
    "fucker"sv,        "fucking"sv,   "fucks"sv,        "jackass"sv,        "motherfucker"sv,
    "nazi"sv,          "nigga"sv,     "nigger"sv,       "piss"sv,           "porn"sv,
    "prick"sv,         "pussy"sv,     "rape"sv,         "rapist"sv,         "retard"sv,
    "shit"sv,          "shithead"sv,  "shitty"sv,       "slut"sv,           "tosser"sv,
    "twat"sv,          "wanker"sv,    "whore"sv,        "blow job"sv,       "jerk off"sv,
    "kill yourself"sv, "screw you"sv, "suck my dick"sv, "son of a bitch"sv,
};

}  // namespace

std::span<const std::string_view> BlockedWords() {
  // The view stays valid for the whole run, since the array has static storage; callers can keep
  // it without copying.
  return kWords;
}

}  // namespace bluff
