#pragma once
// A private table's room code: four digits, each 1 to 9 (1111 to 9999, no zero), whose decimal
// text is the room's name at the room service. And the text a creator shares with friends.
#include <string>

#include "engine/core/random.h"

namespace bluff {

inline constexpr int kRoomCodeCount = 9 * 9 * 9 * 9;

// A fresh code: four random digits from 1 to 9.
int MakeRoomCode(engine::Random& random);
// Whether a number is a code that a creator can make.
bool IsRoomCode(int code);
// The code typed by a joiner, read as a whole number (0 when empty or not a number).
int ReadRoomCode(const std::string& typed);

struct ShareMessage {
  std::string text;
  std::string title;  // also the subject
};
// The invitation: the game's title, where to get it (the platform links line), the code.
ShareMessage MakeShareMessage(int code, const std::string& gameTitle,
                              const std::string& platformLinks, const std::string& playerName);

}  // namespace bluff
