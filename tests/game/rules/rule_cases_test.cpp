// The rules on small hand-made positions: what a call, a pass, a time-out or a seat leaving does
// to the table, and what it reports; and the moves the table refuses, with why.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules_fixture.h"

namespace bluff::rules::testing {
namespace {

constexpr int Q0 = C(kQ, 0), Q1 = C(kQ, 1), K0 = C(kK, 0), K1 = C(kK, 1), A0 = C(kA, 0),
              A1 = C(kA, 1), J0 = C(kJ, 0), J1 = C(kJ, 1), N0 = C(k9, 0);

// Seat 0 has laid Q, Q, 9 claiming Q on top of an earlier lay of seat 1; seat 1 is to act.
const Setup kQueensAndANine{.seats = 2,
                            .turn = 1,
                            .hands = {{K0, K1}, {A0, A1}},
                            .pile = {J0, J1},
                            .laySeat = 0,
                            .lastLay = {Q0, Q1, N0},
                            .rank = kQ};

struct RuleCase {
  const char* name = "";
  Setup setup = {};
  std::vector<Move> moves = {};  // all of them legal
  std::string events = {};       // what the last move reports
  // The table afterwards.
  int turn = 0;  // unless there is a winner
  int rank = kNoRank;
  std::vector<int> lives = {};
  std::vector<int> handSizes = {};
  int pile = 0;
  int discarded = 0;  // cards the moves put out of play
  std::vector<int> passed = {};
  int winner = kNoSeat;
};

const RuleCase kRuleCases[] = {
    {.name = "a call that turns another rank: the layer loses a life, takes the pile, the caller "
             "begins",
     .setup = kQueensAndANine,
     .moves = {Move::Call(1, N0)},
     .events = "Called(1 on 0 of 3xQ turns 0 right) LifeLost(0 left 2) PileTaken(0 5) "
               "TurnBegan(1)",
     .turn = 1,
     .lives = {2, 3},
     .handSizes = {7, 2}},
    {.name = "a call that turns the claimed rank: the caller loses a life, takes the pile, the "
             "layer begins",
     .setup = kQueensAndANine,
     .moves = {Move::Call(1, Q1)},
     .events = "Called(1 on 0 of 3xQ turns 7 wrong) LifeLost(1 left 2) PileTaken(1 5) "
               "TurnBegan(0)",
     .turn = 0,
     .lives = {3, 2},
     .handSizes = {2, 7}},
    {.name = "a wrong call that costs the caller's last life puts it out; the layer begins",
     .setup =
         {.seats = 3, .turn = 1, .lives = {3, 1, 3}, .laySeat = 0, .lastLay = {Q0}, .rank = kQ},
     .moves = {Move::Call(1, Q0)},
     .events = "Called(1 on 0 of 1xQ turns 6 wrong) LifeLost(1 left 0) PileTaken(1 1) SeatOut(1) "
               "TurnBegan(0)",
     .turn = 0,
     .lives = {3, 0, 3},
     .handSizes = {2, 3, 2}},
    {.name = "the last seat with lives wins",
     .setup =
         {.seats = 3, .turn = 1, .lives = {3, 1, 0}, .laySeat = 0, .lastLay = {Q0}, .rank = kQ},
     .moves = {Move::Call(1, Q0)},
     .events = "Called(1 on 0 of 1xQ turns 6 wrong) LifeLost(1 left 0) PileTaken(1 1) SeatOut(1) "
               "Won(0 lives)",
     .lives = {3, 0, 0},
     .handSizes = {2, 3, 2},
     .winner = 0},
    {.name = "a layer caught with its last life is out, and the caller is the last with lives",
     .setup = {.seats = 2, .turn = 1, .lives = {1, 3}, .laySeat = 0, .lastLay = {N0}, .rank = kQ},
     .moves = {Move::Call(1, N0)},
     .events = "Called(1 on 0 of 1xQ turns 0 right) LifeLost(0 left 0) PileTaken(0 1) SeatOut(0) "
               "Won(1 lives)",
     .lives = {0, 3},
     .handSizes = {3, 2},
     .winner = 1},
    {.name = "four seats: everybody else passes, the pile goes out of play, the layer begins "
             "with no claim",
     .setup = {.seats = 4, .hands = {{Q0, K0}}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::Pass(1), Move::Pass(2), Move::Pass(3)},
     .events = "Passed(3) RoundDiscarded(1) TurnBegan(0)",
     .turn = 0,
     .lives = {3, 3, 3, 3},
     .handSizes = {1, 2, 2, 2},
     .discarded = 1},
    {.name = "four seats: a second lay starts the passes again; the round ends when all but its "
             "layer passed",
     .setup = {.seats = 4, .hands = {{Q0, K0}, {A0, A1}, {Q1, K1}}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::Pass(1), Move::Lay(2, {K1}, kQ), Move::Pass(3),
               Move::Pass(0), Move::Pass(1)},
     .events = "Passed(1) RoundDiscarded(2) TurnBegan(2)",
     .turn = 2,
     .lives = {3, 3, 3, 3},
     .handSizes = {1, 2, 1, 2},
     .discarded = 2},
    {.name = "four seats: a pass is remembered until the round ends",
     .setup = {.seats = 4, .hands = {{Q0, K0}, {A0, A1}, {Q1, K1}}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::Pass(1), Move::Pass(2)},
     .events = "Passed(2) TurnBegan(3)",
     .turn = 3,
     .rank = kQ,
     .lives = {3, 3, 3, 3},
     .handSizes = {1, 2, 2, 2},
     .pile = 1,
     .passed = {1, 2}},
    {.name = "three seats with one out: one pass ends the round",
     .setup = {.seats = 3, .hands = {{Q0, K0}}, .lives = {3, 3, 0}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::Pass(1)},
     .events = "Passed(1) RoundDiscarded(1) TurnBegan(0)",
     .turn = 0,
     .lives = {3, 3, 0},
     .handSizes = {1, 2, 2},
     .discarded = 1},
    {.name = "two seats: a pass ends the round and the layer begins",
     .setup = {.seats = 2, .hands = {{Q0, K0}}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::Pass(1)},
     .events = "Passed(1) RoundDiscarded(1) TurnBegan(0)",
     .turn = 0,
     .lives = {3, 3},
     .handSizes = {1, 2},
     .discarded = 1},
    {.name = "a follow-on lay repeats the round's claim and the turn moves on",
     .setup = {.seats = 3, .hands = {{Q0, K0}, {A0, A1}}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::Lay(1, {A0, A1}, kQ)},
     .events = "Laid(1 2xQ) TurnBegan(2)",
     .turn = 2,
     .rank = kQ,
     .lives = {3, 3, 3},
     .handSizes = {1, 0, 2},
     .pile = 3},
    {.name = "laying the last card does not win yet: the others may still call",
     .setup = {.seats = 2, .hands = {{Q0}}},
     .moves = {Move::Lay(0, {Q0}, kQ)},
     .events = "Laid(0 1xQ opens) TurnBegan(1)",
     .turn = 1,
     .rank = kQ,
     .lives = {3, 3},
     .handSizes = {0, 2},
     .pile = 1},
    {.name = "a seat that begins its turn with an empty hand wins",
     .setup = {.seats = 2, .hands = {{Q0}}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::Pass(1)},
     .events = "Passed(1) RoundDiscarded(1) Won(0 hand)",
     .lives = {3, 3},
     .handSizes = {0, 2},
     .discarded = 1,
     .winner = 0},
    {.name = "a wrong call on a lay that emptied the hand gives the layer its turn, and the win",
     .setup = {.seats = 4, .hands = {{Q0}}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::Call(1, Q0)},
     .events = "Called(1 on 0 of 1xQ turns 6 wrong) LifeLost(1 left 2) PileTaken(1 1) Won(0 hand)",
     .lives = {3, 2, 3, 3},
     .handSizes = {0, 3, 2, 2},
     .winner = 0},
    {.name = "a right call on a lay that emptied the hand gives the layer the pile back",
     .setup = {.seats = 4, .hands = {{N0}}},
     .moves = {Move::Lay(0, {N0}, kQ), Move::Call(1, N0)},
     .events = "Called(1 on 0 of 1xQ turns 0 right) LifeLost(0 left 2) PileTaken(0 1) TurnBegan(1)",
     .turn = 1,
     .lives = {2, 3, 3, 3},
     .handSizes = {1, 2, 2, 2}},
    {.name = "out seats are skipped in turn order",
     .setup = {.seats = 4, .hands = {{Q0, K0}}, .lives = {3, 0, 0, 3}},
     .moves = {Move::Lay(0, {Q0}, kQ)},
     .events = "Laid(0 1xQ opens) TurnBegan(3)",
     .turn = 3,
     .rank = kQ,
     .lives = {3, 0, 0, 3},
     .handSizes = {1, 2, 2, 2},
     .pile = 1},
    {.name = "out seats count as passed: with two seats out one pass ends the round",
     .setup = {.seats = 4, .hands = {{Q0, K0}}, .lives = {3, 0, 0, 3}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::Pass(3)},
     .events = "Passed(3) RoundDiscarded(1) TurnBegan(0)",
     .turn = 0,
     .lives = {3, 0, 0, 3},
     .handSizes = {1, 2, 2, 2},
     .discarded = 1},
    {.name = "a time-out counts as a pass: with two seats it ends the round",
     .setup = {.seats = 2, .hands = {{Q0, K0}}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::TimeOut(1)},
     .events = "Passed(1 timeout) RoundDiscarded(1) TurnBegan(0)",
     .turn = 0,
     .lives = {3, 3},
     .handSizes = {1, 2},
     .discarded = 1},
    {.name = "a time-out on a round's first turn ends that round too (two seats)",
     .setup = {.seats = 2},
     .moves = {Move::TimeOut(0)},
     .events = "Passed(0 timeout) RoundDiscarded(0) TurnBegan(1)",
     .turn = 1,
     .lives = {3, 3},
     .handSizes = {2, 2}},
    {.name = "four seats: a time-out is one pass among the others",
     .setup = {.seats = 4, .hands = {{Q0, K0}}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::TimeOut(1)},
     .events = "Passed(1 timeout) TurnBegan(2)",
     .turn = 2,
     .rank = kQ,
     .lives = {3, 3, 3, 3},
     .handSizes = {1, 2, 2, 2},
     .pile = 1,
     .passed = {1}},
    {.name = "a seat that leaves out of turn is out at once, keeps its cards, and the turn stays",
     .setup = {.seats = 3},
     .moves = {Move::Leave(2)},
     .events = "Left(2) SeatOut(2)",
     .turn = 0,
     .lives = {3, 3, 0},
     .handSizes = {2, 2, 2}},
    {.name = "a seat that leaves on its turn hands the turn on",
     .setup = {.seats = 3, .hands = {{Q0, K0}}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::Leave(1)},
     .events = "Left(1) SeatOut(1) TurnBegan(2)",
     .turn = 2,
     .rank = kQ,
     .lives = {3, 0, 3},
     .handSizes = {1, 2, 2},
     .pile = 1},
    {.name = "when the others have left, the seat still in wins",
     .setup = {.seats = 2},
     .moves = {Move::Leave(1)},
     .events = "Left(1) SeatOut(1) Won(0 lives)",
     .lives = {3, 0},
     .handSizes = {2, 2},
     .winner = 0},
    {.name = "leaving on one's turn when every other seat has passed ends the round, as a pass "
             "would",
     .setup = {.seats = 3, .hands = {{Q0, K0}}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::Pass(1), Move::Leave(2)},
     .events = "Left(2) SeatOut(2) RoundDiscarded(1) TurnBegan(0)",
     .turn = 0,
     .lives = {3, 3, 0},
     .handSizes = {1, 2, 2},
     .discarded = 1},
    {.name = "a call won by a layer that has left: the seat after the layer begins",
     .setup = {.seats = 3, .hands = {{Q0, K0}}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::Leave(0), Move::Call(1, Q0)},
     .events = "Called(1 on 0 of 1xQ turns 6 wrong) LifeLost(1 left 2) PileTaken(1 1) TurnBegan(1)",
     .turn = 1,
     .lives = {0, 2, 3},
     .handSizes = {1, 3, 2}},
    {.name = "a seat that left with an empty hand does not stop the others laying",
     .setup = {.seats = 3, .hands = {{Q0}, {A0, A1}, {K0, K1}}},
     .moves = {Move::Lay(0, {Q0}, kQ), Move::Leave(0), Move::Pass(1), Move::Lay(2, {K0}, kK)},
     .events = "Laid(2 1xK opens) TurnBegan(1)",
     .turn = 1,
     .rank = kK,
     .lives = {0, 3, 3},
     .handSizes = {0, 2, 1},
     .pile = 1,
     .discarded = 1},
};

class RuleCaseTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleCaseTest, MovesChangeTheTableAndReportIt) {
  const RuleCase& c = GetParam();
  SCOPED_TRACE(c.name);
  TableState t = Build(c.setup);
  const int discardBefore = t.discard.size();
  TableState::Result result;
  for (const Move& move : c.moves) {
    result = t.Apply(move);
    ASSERT_TRUE(result.ok()) << result.refused << "\n" << t.ToText();
  }
  EXPECT_EQ(Describe(result.events), c.events);
  EXPECT_EQ(t.winner, c.winner);
  EXPECT_EQ(t.Over(), c.winner != kNoSeat);
  if (c.winner == kNoSeat) {
    EXPECT_EQ(t.turn, c.turn);
  }
  EXPECT_EQ(t.rank, c.rank);
  for (int s = 0; s < t.seats; ++s) {
    const auto i = static_cast<size_t>(s);
    EXPECT_EQ(t.lives[i], c.lives[i]) << "seat " << s;
    EXPECT_EQ(t.out[i], c.lives[i] == 0) << "seat " << s;
    EXPECT_EQ(t.hands[i].size(), c.handSizes[i]) << "seat " << s;
    const bool passed = std::find(c.passed.begin(), c.passed.end(), s) != c.passed.end();
    EXPECT_EQ(t.passed[i], passed) << "seat " << s;
  }
  EXPECT_EQ(t.pile.size(), c.pile);
  EXPECT_EQ(t.lastLay.empty(), c.pile == 0);
  EXPECT_EQ(t.discard.size() - discardBefore, c.discarded);
  EXPECT_EQ(t.Validate(), nullptr);
}

void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleCaseTest, ::testing::ValuesIn(kRuleCases), CaseName<RuleCase>);

struct RefusalCase {
  const char* name;
  Setup setup;
  std::vector<Move> before;  // legal moves that lead to the position
  Move move;
  const char* reason;  // part of the reason given
};

Move UnknownKind() {
  Move m = Move::Pass(0);
  m.kind = static_cast<MoveKind>(42);
  return m;
}

const Setup kQueenToCall{.seats = 3,
                         .turn = 1,
                         .hands = {{K0, K1}, {A0, A1}},
                         .pile = {J0},
                         .laySeat = 0,
                         .lastLay = {Q0},
                         .rank = kQ};
const Setup kNewRound{.seats = 2, .hands = {{Q0, Q1, K0, K1, A0, A1, N0}}};

const RefusalCase kRefusals[] = {
    {"a seat out of turn", kQueenToCall, {}, Move::Pass(2), "not that seat's turn"},
    {"the layer calling its own lay out of turn",
     kQueenToCall,
     {},
     Move::Call(0, Q0),
     "not that seat's turn"},
    {"a seat not at the table", kQueenToCall, {}, Move::Pass(3), "no such seat"},
    {"a negative seat", kQueenToCall, {}, Move::Leave(-1), "no such seat"},
    {"a card not in the hand", kNewRound, {}, Move::Lay(0, {Q0, J0}, kQ), "not in the seat's hand"},
    {"seven cards", kNewRound, {}, Move::Lay(0, {Q0, Q1, K0, K1, A0, A1, N0}, kQ), "at most six"},
    {"no card", kNewRound, {}, Move::Lay(0, {}, kQ), "at least one card"},
    {"a card twice", kNewRound, {}, Move::Lay(0, {Q0, Q0}, kQ), "twice"},
    {"a round's first lay without a claim",
     kNewRound,
     {},
     Move::Lay(0, {Q0}, kNoRank),
     "must claim a rank"},
    {"a round's first lay claiming no rank there is",
     kNewRound,
     {},
     Move::Lay(0, {Q0}, kRankCount),
     "must claim a rank"},
    {"a follow-on lay claiming another rank",
     kQueenToCall,
     {},
     Move::Lay(1, {A0}, kA),
     "the round's rank"},
    {"a follow-on lay claiming no rank",
     kQueenToCall,
     {},
     Move::Lay(1, {A0}, kNoRank),
     "the round's rank"},
    {"a lay while a hand is empty",
     {.seats = 3, .turn = 1, .hands = {{}, {A0, A1}}, .laySeat = 0, .lastLay = {Q0}, .rank = kQ},
     {},
     Move::Lay(1, {A0}, kQ),
     "while a hand is empty"},
    {"a call with no lay to call", kNewRound, {}, Move::Call(0, Q0), "no lay of another seat"},
    // Play never gives a seat the turn over its own lay; a position made by hand may.
    {"a call of the seat's own lay",
     {.seats = 2, .hands = {{K0}}, .laySeat = 0, .lastLay = {Q0}, .rank = kQ},
     {},
     Move::Call(0, Q0),
     "no lay of another seat"},
    {"a call turning a card of an earlier lay",
     kQueenToCall,
     {},
     Move::Call(1, J0),
     "not one of the last lay"},
    {"a call turning no card", kQueenToCall, {}, Move::Call(1, -1), "not one of the last lay"},
    {"a pass with nothing to pass on", kNewRound, {}, Move::Pass(0), "to pass on"},
    {"a seat leaving twice", {.seats = 3, .lives = {3, 3, 0}}, {}, Move::Leave(2), "out already"},
    {"a second deal", kNewRound, {}, Move::Deal(List({})), "dealt already"},
    {"a move once the match is over", kNewRound, {Move::Leave(1)}, Move::Leave(0), "over"},
    {"a move of no known kind", kNewRound, {}, UnknownKind(), "unknown move"},
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, IsRefusedWithItsReasonAndChangesNothing) {
  const RefusalCase& c = GetParam();
  SCOPED_TRACE(c.name);
  TableState t = Build(c.setup);
  for (const Move& move : c.before) ASSERT_TRUE(t.Apply(move).ok());
  const TableState before = t;
  const TableState::Result result = t.Apply(c.move);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(std::string(result.refused).find(c.reason), std::string::npos) << result.refused;
  EXPECT_TRUE(result.events.empty());
  EXPECT_TRUE(t == before);
  EXPECT_EQ(t.Digest(), before.Digest());
}

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, RefusalTest, ::testing::ValuesIn(kRefusals), CaseName<RefusalCase>);

TEST(RulesTest, WhileAHandIsEmptyTheOthersMayOnlyCallOrPass) {
  const TableState t = Build(
      {.seats = 3, .turn = 1, .hands = {{}, {A0, A1}}, .laySeat = 0, .lastLay = {Q0}, .rank = kQ});
  const MoveSet moves = t.LegalMoves(1);
  EXPECT_FALSE(moves.lay);
  EXPECT_TRUE(moves.call);
  EXPECT_TRUE(moves.pass);
  TableState called = t;
  EXPECT_TRUE(called.Apply(Move::Call(1, Q0)).ok());
  TableState passed = t;
  EXPECT_TRUE(passed.Apply(Move::Pass(1)).ok());
}

TEST(RulesTest, AHandMadePositionWhoseSeatToActHoldsNoCardsIsWonByIt) {
  TableState t = Build({.seats = 3, .turn = 0, .hands = {{}, {A0, A1}}, .laySeat = 2,
                        .lastLay = {Q0}, .rank = kQ});
  ASSERT_EQ(t.phase, Phase::Play);
  t.SettleTurnStart();
  EXPECT_EQ(t.phase, Phase::Over);
  EXPECT_EQ(t.winner, 0);
  EXPECT_TRUE(t.wonByEmptyHand);
  TableState holding = Build({.seats = 3, .turn = 1, .hands = {{}, {A0, A1}}, .laySeat = 0,
                              .lastLay = {Q0}, .rank = kQ});
  holding.SettleTurnStart();
  EXPECT_EQ(holding.phase, Phase::Play) << "the seat to act holds cards";
}

TEST(RulesTest, OnlyTheSeatToActHasMovesAndEverySeatStillInMayLeave) {
  const TableState t = Build(kQueenToCall);
  for (int s = 0; s < t.seats; ++s) {
    const MoveSet m = t.LegalMoves(s);
    EXPECT_TRUE(m.leave);
    EXPECT_EQ(m.lay || m.call || m.pass || m.timeOut, s == 1) << "seat " << s;
  }
  const MoveSet m = t.LegalMoves(1);
  EXPECT_EQ(m.maxLay, 2);
  EXPECT_EQ(m.claim, kQ);
  EXPECT_FALSE(t.LegalMoves(3).any());
  const MoveSet fresh = Build(kNewRound).LegalMoves(0);
  EXPECT_TRUE(fresh.lay);
  EXPECT_EQ(fresh.maxLay, kMaxLay);
  EXPECT_EQ(fresh.claim, kNoRank);
  EXPECT_FALSE(fresh.call || fresh.pass);
}

// The pack in order: seat k is dealt cards 12k to 12k+11, the rest sits out.
TEST(RulesTest, TheDealGivesEachSeatTwelveCardsInPackOrder) {
  for (int seats = 2; seats <= kMaxSeats; ++seats) {
    SCOPED_TRACE(std::to_string(seats) + " seats");
    std::vector<int> order;
    for (int uid = kPackSize - 1; uid >= 0; --uid) order.push_back(uid);
    TableState t(seats);
    EXPECT_TRUE(t.LegalMoves(0).deal);
    const TableState::Result result = t.Apply(Move::Deal(List(order)));
    ASSERT_TRUE(result.ok()) << result.refused;
    EXPECT_EQ(Describe(result.events), "Dealt(12) TurnBegan(0)");
    EXPECT_EQ(t.phase, Phase::Play);
    for (int s = 0; s < seats; ++s) {
      const CardList& hand = t.hands[static_cast<size_t>(s)];
      ASSERT_EQ(hand.size(), kCardsPerHand);
      EXPECT_EQ(hand[0], kPackSize - 1 - kCardsPerHand * s);
      EXPECT_EQ(t.lives[static_cast<size_t>(s)], kLivesPerSeat);
    }
    EXPECT_EQ(t.stock.size(), kPackSize - kCardsPerHand * seats);
    EXPECT_EQ(t.Validate(), nullptr);
  }
}

TEST(RulesTest, ADealNeedsTheWholePackOnceEach) {
  std::vector<int> ordered;
  for (int uid = 0; uid < kPackSize; ++uid) ordered.push_back(uid);
  std::vector<int> missing(ordered.begin(), ordered.end() - 1);
  std::vector<int> twice = ordered;
  twice.back() = 0;
  std::vector<int> foreign = ordered;
  foreign.back() = kPackSize;
  const struct {
    std::vector<int> pack;
    const char* reason;
  } cases[] = {
      {{}, "whole pack"}, {missing, "whole pack"}, {twice, "twice"}, {foreign, "does not exist"}};
  for (const auto& c : cases) {
    TableState t(3);
    const TableState before = t;
    const TableState::Result result = t.Apply(Move::Deal(List(c.pack)));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(std::string(result.refused).find(c.reason), std::string::npos) << result.refused;
    EXPECT_TRUE(t == before);
  }
  TableState t(3);
  EXPECT_NE(std::string(t.Apply(Move::Pass(0)).refused).find("not dealt"), std::string::npos);
  EXPECT_FALSE(t.LegalMoves(0).lay || t.LegalMoves(0).leave);
}

}  // namespace
}  // namespace bluff::rules::testing
