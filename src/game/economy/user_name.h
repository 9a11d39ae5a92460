#pragma once
// The rules a player name follows. The title scene cleans what the player typed and refuses a name
// that is too short or holds a blocked word (with its alerts); the profile filters every name it
// stores and publishes, whoever hands it one.
#include <cstddef>
#include <string>
#include <string_view>

namespace bluff {

struct UserName {
  UserName() = delete;

  static constexpr std::size_t kMinLength = 3;   // shorter names are refused where typed
  static constexpr std::size_t kMaxLength = 20;  // fits a seat's name plate and the menu
  static constexpr std::string_view kFallback = "Player";

  // The typed text as a name: white space reads as a space, every character other than an ASCII
  // letter, digit or space goes, runs of spaces become one, no space at either end, and at most
  // kMaxLength characters are kept.
  static std::string Clean(std::string_view typed);

  // What is stored and shown to other players: cleaned (keeping '*'), blocked words masked with
  // '*'; a name with nothing left becomes kFallback. Filtering a filtered name changes nothing.
  static std::string Filter(std::string_view name);
};

}  // namespace bluff
