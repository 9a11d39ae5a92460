// Private-table room codes: four digits from 1 to 9, the typed code read as a number, and the
// invitation that carries it.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "game/table/room_code.h"

namespace bluff {
namespace {

// Draws codes from a seeded generator, reads typed text back into numbers and builds the
// invitation around a code. Reading and checking are separate steps: any whole number can be read,
// and IsRoomCode then decides whether it could have been drawn.
TEST(RoomCodeTest, CodesHaveFourDigitsWithoutZeroAndCoverEveryCode) {
  engine::Random random(5);
  std::set<int> seen;
  // Nine digits in four places give 6561 codes, so 200000 draws average about 30 for each, and the
  // fixed seed makes the result repeatable.
  for (int i = 0; i < 200000; ++i) {
    const int code = MakeRoomCode(random);
    ASSERT_TRUE(IsRoomCode(code)) << code;
    seen.insert(code);
  }
  EXPECT_EQ(static_cast<int>(seen.size()), kRoomCodeCount);
}

TEST(RoomCodeTest, TypedCodesAreReadAsWholeNumbers) {
  struct Case {
    const char* typed;
    int code;
    bool creatable;
  };
  for (const Case& c : {Case{"4821", 4821, true}, Case{"0042", 42, false}, Case{"", 0, false},
                        Case{"1203", 1203, false}, Case{"-12", -12, false}, Case{"12a", 0, false},
                        Case{"9999", 9999, true}}) {
    EXPECT_EQ(ReadRoomCode(c.typed), c.code) << c.typed;
    // "0042" reads as 42 and fails for its length, "1203" for its zero.
    EXPECT_EQ(IsRoomCode(ReadRoomCode(c.typed)), c.creatable) << c.typed;
  }
}

TEST(RoomCodeTest, TheInvitationNamesTheGameThePlatformsAndTheCode) {
  const ShareMessage message = MakeShareMessage(4821, "Bluff", "Get it for the desktop.", "Ann");
  EXPECT_EQ(message.text,
            "Hi there,\nI want to play Bluff with you! \n Please download and install the game.\n"
            "Get it for the desktop.\nGo to Play With Friends and enter the room code 4821.\n\n"
            "Thanks.");
  EXPECT_EQ(message.title, "Ann wants to play Bluff with you");
}

}  // namespace
}  // namespace bluff
