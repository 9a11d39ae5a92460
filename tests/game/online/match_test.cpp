// Whole online matches between headless game clients through a real bluff-rooms on an ephemeral
// loopback port: every client's table must agree with every other's after every move, and the
// match must reach its result on all of them.
#include <gtest/gtest.h>

#include "online_fixture.h"

namespace bluff::testing {
namespace {

class OnlineMatchTest : public OnlineTest, public ::testing::WithParamInterface<int> {};

TEST_P(OnlineMatchTest, PeopleAtEverySeatPlayToTheResultWithEqualTablesAfterEveryMove) {
  const int seats = GetParam();
  Join(seats, seats);
  ASSERT_TRUE(PlayToResult()) << "no result";
  ExpectAgreement();
  // The seats are the join order; the table's creator is Turn1 and the master.
  for (int i = 0; i < seats; ++i) EXPECT_EQ(Seat(*clients_[static_cast<size_t>(i)]), i);
  EXPECT_TRUE(Is(*clients_[0], [&] { return clients_[0]->rooms().IsMasterClient(); }));
  // Every seat's stake is in every pot.
  for (OnlineClient* c : All())
    EXPECT_EQ(c->Get<int>([&] { return c->game().GetTableCoins(); }), 100 * seats);
}

INSTANTIATE_TEST_SUITE_P(Seats, OnlineMatchTest, ::testing::Values(2, 3, 4));

// After 20 s of waiting the empty seats of a four-seat table are computer substitutes (played by
// the master, under substitute records 2 and 3), or, alone, the table is an offline one.
struct Waiting {
  int humans;
  std::vector<int> substituteSeats;
};

class SubstituteTest : public OnlineTest, public ::testing::WithParamInterface<Waiting> {};

TEST_P(SubstituteTest, EmptySeatsAreFilledAfterTwentySecondsAndTheMatchIsPlayedOut) {
  const Waiting waiting = GetParam();
  Join(waiting.humans, 4);
  OnlineClient& master = *clients_[0];
  // Nothing happens before the wait is over, the room closes at 15 s.
  ASSERT_TRUE(
      PumpUntil(All(), [&] { return Is(master, [&] { return master.setup().timer > 16; }); }));
  EXPECT_TRUE(Is(master, [&] { return master.setup().mFindingMatch; }));
  if (waiting.humans > 1) {
    EXPECT_FALSE(Is(master, [&] { return master.rooms().IsRoomVisible(); }));
  }
  ASSERT_TRUE(PlayToResult()) << "no result";
  ExpectAgreement();
  if (waiting.humans == 1) {
    // An offline match against the computer: nothing is left in the room service.
    EXPECT_FALSE(Is(master, [&] { return master.rooms().IsConnected(); }));
    EXPECT_TRUE(Is(master, [&] { return master.game().IsAIMode(); }));
    return;
  }
  for (int seat : waiting.substituteSeats) {
    auto nameAt = [seat](OnlineClient& c) {
      return c.Get<std::string>(
          [&] { return c.game().scene().NameAt(c.game().PositionIndexOf(ToTurn(seat))); });
    };
    for (OnlineClient* c : All()) {
      EXPECT_TRUE(
          Is(*c, [&] { return c->game().IsSubstituteAt(c->game().PositionIndexOf(ToTurn(seat))); }))
          << c->options().name << " seat " << seat;
      // Every client shows the master's substitute under the same name.
      EXPECT_EQ(nameAt(*c), nameAt(master)) << c->options().name << " seat " << seat;
      EXPECT_NE(nameAt(*c), TableSetup::kGuestName);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Humans, SubstituteTest,
                         ::testing::Values(Waiting{1, {}}, Waiting{2, {2, 3}}, Waiting{3, {3}}));

// A player leaving while the table waits: every higher seat moves down one.
struct Leave {
  int leaver;                   // index of the client that leaves: its seat
  std::vector<int> seatsAfter;  // of the others, in join order
};

class RenumberTest : public OnlineTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(RenumberTest, HigherSeatsMoveDownAndTheNextJoinerTakesTheFreeSeat) {
  const Leave leave = GetParam();
  Join(3, 4);
  clients_[static_cast<size_t>(leave.leaver)].reset();
  std::vector<OnlineClient*> rest = All();
  ASSERT_TRUE(PumpUntil(
      rest,
      [&] {
        for (size_t i = 0; i < rest.size(); ++i)
          if (Seat(*rest[i]) != leave.seatsAfter[i]) return false;
        return true;
      },
      20000));
  for (OnlineClient* c : rest) {
    // The nick name follows the seat, and the table still waits.
    const std::string nick = c->Get<std::string>([&] { return c->rooms().client()->nick_name(); });
    EXPECT_EQ(nick, "Turn" + std::to_string(Seat(*c) + 1));
    EXPECT_TRUE(Is(*c, [&] { return c->setup().mFindingMatch; }));
  }
  OnlineClient& next = Add(4);
  EXPECT_EQ(Seat(next), 2);
}

INSTANTIATE_TEST_SUITE_P(Leavers, RenumberTest,
                         ::testing::Values(Leave{0, {0, 1}}, Leave{1, {0, 1}}, Leave{2, {0, 1}}));

TEST_F(OnlineTest, DifferentSeatCountsNeverMeetAndClientsWithDifferentStakesDo) {
  OnlineClient& two = Add(2, true, true, 100);
  OnlineClient& three = Add(3, true, true, 500);
  auto room = [](OnlineClient& c) {
    return c.Get<std::string>([&] { return c.rooms().client()->room()->name; });
  };
  EXPECT_NE(room(two), room(three));
  EXPECT_EQ(Is(three, [&] { return three.rooms().PlayerCount() == 1; }), true);
  OnlineClient& otherTwo = Add(2, true, true, 50);
  EXPECT_EQ(room(otherTwo), room(two));
  // The two-seat table starts at once, with both stakes in its pot.
  ASSERT_TRUE(PumpUntil(
      {&two, &otherTwo, &three},
      [&] { return Is(otherTwo, [&] { return otherTwo.game().GetTableCoins() == 150; }); }, 20000));
}

}  // namespace
}  // namespace bluff::testing
