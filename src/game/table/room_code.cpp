/*
 * Makes, checks and reads room codes and words the invitation that carries one.
 */
#include "game/table/room_code.h"

#include <charconv>

namespace bluff {

int MakeRoomCode(engine::Random& random) {
  int code = 0;
  int place = 1;
  // Digits are drawn from the ones place upward: 3, 1, 4, 2 give 3 + 10 + 400 + 2000 = 2413.
  for (int digit = 0; digit < 4; ++digit) {
    code += random.Range(1, 10) * place;
    place *= 10;
  }
  return code;
}

bool IsRoomCode(int code) {
  if (code < 1111 || code > 9999) return false;
  // The bounds still let 1203 through; its zero is caught here.
  for (; code > 0; code /= 10)
    if (code % 10 == 0) return false;
  return true;
}

int ReadRoomCode(const std::string& typed) {
  int code = 0;
  const char* end = typed.data() + typed.size();
  const auto [stop, error] = std::from_chars(typed.data(), end, code);
  // The whole text must be consumed: "12a" stops early and gives 0, as does an overflowing number.
  // The result can still be no valid code, which IsRoomCode tells.
  return error == std::errc() && stop == end ? code : 0;
}

ShareMessage MakeShareMessage(int code, const std::string& gameTitle,
                              const std::string& platformLinks, const std::string& playerName) {
  ShareMessage message;
  message.text = "Hi there,\nI want to play " + gameTitle +
                 " with you! \n Please download and install the game.\n" + platformLinks +
                 "\nGo to Play With Friends and enter the room code " + std::to_string(code) +
                 ".\n\nThanks.";
  message.title = playerName + " wants to play " + gameTitle + " with you";
  return message;
}

}  // namespace bluff
