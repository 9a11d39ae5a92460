// A hostile client takes the third seat of a table and sends every kind of bad message; each is
// refused, with its reason, by the honest clients, which then play the match out (the hostile
// seat played by the master's computer once it leaves) with equal tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online_fixture.h"
#include "raw_peer.h"

namespace bluff::testing {
namespace {

using rooms::Target;
using rooms::Value;

// Seats a raw peer beside two honest clients, fires a table of bad messages at them and compares
// their refusal logs with it row by row. A row's place is its identity: the nth refusal must
// contain the nth reason, so the order of sending matters. The honest clients are kept from
// playing until the logs and tables are checked, since the expected reasons depend on Turn1 being
// to act with nothing laid. Then the peer leaves, automatic play is switched on and the match runs
// to a result on which both tables must agree.
struct Hostile {
  const char* what;
  const char* method;
  Target target;
  std::vector<Value> args;
  const char* reason;  // part of the logged reason
};

// The expected reasons also fix which check speaks first. The rows with "5,5,", "48," and "1,2"
// are out of turn as well, yet "twice", "no card" and "end with ','" are expected, so the card
// list is judged before the turn. A new row must state the reason of the first check it fails.
// Cards are numbered from 0 in a pack of 48, which makes 48 the first number without a card.
std::vector<Hostile> Messages() {
  const std::int32_t me = 2;  // the hostile seat, Turn3; Turn1 is to act
  // Each row is addressed to all or to the others, so both honest clients receive it and their
  // logs grow equally long.
  return {
      {"a lay out of turn",
       "OnBluffCards_P3",
       Target::kAll,
       {std::string("0,1,"), false, me},
       "out of turn"},
      {"a lay for another seat",
       "OnBluffCards_P3",
       Target::kAll,
       {std::string("0,1,"), false, 0},
       "does not play that seat"},
      {"a duplicate uid",
       "OnBluffCards_P3",
       Target::kAll,
       {std::string("5,5,"), false, me},
       "twice"},
      {"an unknown uid",
       "OnBluffCards_P3",
       Target::kAll,
       {std::string("48,"), false, me},
       "no card"},
      {"a malformed card list",
       "OnBluffCards_P3",
       Target::kAll,
       {std::string("1,2"), false, me},
       "end with ','"},
      {"a seat out of range",
       "OnBluffCards",
       Target::kAll,
       {std::string("1,"), false, 7},
       "not at the table"},
      {"an oversized string",
       "OnBluffCards_P3",
       Target::kAll,
       {std::string(1000, '1'), false, me},
       "bytes"},
      {"wrong argument types", "OnBluffCards_P3", Target::kAll, {1, 2, 3}, "wrong type"},
      {"wrong argument count", "OnBluffCards_P3", Target::kAll, {}, "arguments"},
      {"a claim that is no rank", "SelectedBluff", Target::kAll, {std::string("Z")}, "no rank"},
      {"a claim with no lay", "SelectedBluff", Target::kAll, {std::string("Q")}, "no lay awaits"},
      {"a pass out of turn", "Pass", Target::kAll, {}, "seat to act"},
      {"a call out of turn", "ShowOpenRPC", Target::kOthers, {}, "no lay to call"},
      {"a verdict out of turn", "Open", Target::kOthers, {true}, "no lay to call"},
      {"an unknown card turned", "OpenIndex", Target::kOthers, {60, 2, true}, "no such card"},
      {"an end of turn from no master", "EndRoundNow", Target::kAll, {0}, "only the master"},
      {"a time from no master", "SendTimer", Target::kAll, {1e9f}, "only the master"},
      {"a pack from no master",
       "ShuffledCards",
       Target::kOthers,
       {std::string("x;"), std::string("1;")},
       "master"},
      {"a winner the table does not know",
       "DeclareGameWinner",
       Target::kOthers,
       {me},
       "no such winner"},
      {"another seat's information",
       "ShareInformation",
       Target::kOthers,
       {0, 1, std::string("X"), 5, false},
       "does not sit"},
      {"an oversized name",
       "ShareInformation",
       Target::kOthers,
       {me, 1, std::string(200, 'n'), 5, false},
       "too long"},
      {"a substitute from no master",
       "SharingFakePlayerInformation",
       Target::kAll,
       {me, 1, std::string("X"), 5, true},
       "only the master"},
      {"a message nobody knows", "Hack", Target::kAll, {}, "no such message"},
      {"an acknowledgement for another seat",
       "SendAcknowledgement",
       Target::kAll,
       {0},
       "only for itself"},
      {"a rematch wish for another seat", "OnRematchNow", Target::kAll, {0}, "only for itself"},
      {"a rematch wish for no seat", "OnRematchNow", Target::kAll, {7}, "not at the table"},
      {"a rematch wish without its seat",
       "OnRematchNow",
       Target::kAll,
       {std::string("Turn1")},
       "wrong type"},
      {"a rematch start from no master", "OnLoadRematchGame", Target::kAll, {}, "only the master"},
      {"a rematch answer for another seat",
       "CheckRematchConnections",
       Target::kAll,
       {1},
       "only for itself"},
  };
}

TEST_F(OnlineTest, EveryHostileMessageIsRefusedAndTheHonestMatchCompletesWithEqualTables) {
  // Without automatic play Turn1 makes no move, which holds the match at the point the expected
  // reasons describe.
  OnlineClient& master = Add(3, true, /*autoPlay=*/false);
  OnlineClient& honest = Add(3, true, /*autoPlay=*/false);
  RawPeer peer(server_.port(), 3, "Turn3");
  rooms::Client& hostile = peer.client();
  ASSERT_TRUE(peer.Connect());
  // The peer is not among All(), so each waiting loop has to pump it too, or its side of the
  // connection would stand still.
  auto pumpHostile = [&] { peer.Pump(); };
  ASSERT_TRUE(PumpUntil(
      All(),
      [&] {
        pumpHostile();
        return Everyone([](OnlineClient& c) { return c.game().mIsInMatch; });
      },
      40000));
  ASSERT_TRUE(hostile.InRoom());

  const std::vector<Hostile> messages = Messages();
  // Everything is sent in one go. A true result says only that the call was accepted for sending;
  // the refusals come later, on the receivers.
  for (const Hostile& m : messages) ASSERT_TRUE(hostile.Call(m.method, m.target, m.args)) << m.what;
  auto refused = [](OnlineClient& c) {
    return c.Get<size_t>([&] { return c.rooms().refusals().size(); });
  };
  ASSERT_TRUE(PumpUntil(
      All(),
      [&] {
        pumpHostile();
        // At least as many is enough to stop waiting; the exact count is checked afterwards, where
        // a surplus refusal fails.
        return refused(master) >= messages.size() && refused(honest) >= messages.size();
      },
      20000))
      << refused(master) << " and " << refused(honest) << " of " << messages.size();
  for (OnlineClient* c : All()) {
    const auto refusals = c->Get<std::vector<std::string>>([&] { return c->rooms().refusals(); });
    // An ASSERT, because the loop below indexes the log by the table's length and a shorter log
    // would be read past its end.
    ASSERT_EQ(refusals.size(), messages.size()) << c->options().name;
    for (size_t i = 0; i < messages.size(); ++i)
      EXPECT_NE(refusals[i].find(messages[i].reason), std::string::npos)
          << messages[i].what << ": " << refusals[i];
    // Nothing of it reached the table: Turn1 still to act, every hand whole.
    c->Do([&] {
      // Seats count from 0 here, so this is Turn1. An accepted pass or lay would have moved the
      // turn or shortened a hand.
      EXPECT_EQ(c->game().table().turn, 0);
      for (int seat = 0; seat < 3; ++seat)
        EXPECT_EQ(c->game().table().hands[static_cast<size_t>(seat)].size(), rules::kCardsPerHand);
    });
  }

  // The hostile client goes; the master's computer plays its seat and the match is played out.
  hostile.Disconnect();
  // Switched on only after the tables were checked, since a move played earlier would change the
  // turn and the hands compared above.
  master.SetAutoPlay(true);
  honest.SetAutoPlay(true);
  ASSERT_TRUE(PlayToResult()) << "no result";
  // The refusals from the first half are still in the logs, so the comparison is told to expect
  // them.
  ExpectAgreement(/*refusalsExpected=*/true);
}

}  // namespace
}  // namespace bluff::testing
