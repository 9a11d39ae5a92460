// The invariant checks the simulations lean on: each one catches the fault it names, and a
// legal step passes them all.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/rules/invariants.h"
#include "rules_fixture.h"

namespace bluff::rules::testing {
namespace {

struct StepFault {
  const char* name;
  Move move;
  std::function<void(TableState&, TableState::Result&)> spoil;  // makes `after` and the result
  const char* found;  // part of what CheckStep reports; null: nothing is wrong
};

Event Won(int seat) {
  Event e;
  e.kind = EventKind::Won;
  e.seat = static_cast<int8_t>(seat);
  return e;
}

const StepFault kFaults[] = {
    {"a legal pass", Move::Pass(1), [](TableState&, TableState::Result&) {}, nullptr},
    {"a refused move that changed the table", Move::Pass(0),
     [](TableState& after, TableState::Result& r) {
       r.refused = "not that seat's turn";
       after.stakes[0] = 5;
     },
     "a refused move changed the table"},
    {"lives that rose", Move::Pass(1),
     [](TableState& after, TableState::Result&) { after.lives[1] = kLivesPerSeat; },
     "the lives of seat 1 rose"},
    {"a card lost", Move::Pass(1),
     [](TableState& after, TableState::Result&) { after.discard.clear(); },
     "a card of the pack is missing"},
    {"a match over without its event", Move::Pass(1),
     [](TableState& after, TableState::Result&) {
       after.phase = Phase::Over;
       after.winner = 0;
     },
     "without a winner event"},
};

class StepFaultTest : public ::testing::TestWithParam<StepFault> {};

TEST_P(StepFaultTest, CheckStepFindsIt) {
  const StepFault& c = GetParam();
  // Three seats, seat 2 out; seat 1 is to act on seat 0's lay (lives 2 each).
  const TableState before = Build(
      {.seats = 3, .turn = 1, .lives = {2, 2, 0}, .laySeat = 0, .lastLay = {C(kQ, 0)}, .rank = kQ});
  TableState after = before;
  TableState::Result result = after.Apply(c.move);
  c.spoil(after, result);
  const auto found = CheckStep(before, c.move, result, after);
  if (c.found == nullptr) {
    EXPECT_FALSE(found) << *found;
  } else {
    ASSERT_TRUE(found);
    EXPECT_NE(found->find(c.found), std::string::npos) << *found;
  }
}

void PrintTo(const StepFault& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, StepFaultTest, ::testing::ValuesIn(kFaults), CaseName<StepFault>);

TEST(InvariantsTest, NoMoveAppliesAfterTheMatchIsOver) {
  TableState before = Build({.seats = 2});
  ASSERT_TRUE(before.Apply(Move::Leave(1)).ok());
  TableState after = before;
  TableState::Result result;
  result.events.push_back(Won(0));
  const auto found = CheckStep(before, Move::Pass(0), result, after);
  ASSERT_TRUE(found);
  EXPECT_NE(found->find("after the match was over"), std::string::npos) << *found;
}

// A table set back for a new deal after a match keeps its seats' last lives and out flags until
// the deal gives everybody three lives again.
TEST(InvariantsTest, ADealBringsEverySeatBackIn) {
  TableState before(3);
  before.lives = {0, 1, 0, 0};
  before.out = {true, false, true, false};
  ASSERT_EQ(before.Validate(), nullptr);
  CardList pack;
  for (int uid = 0; uid < kPackSize; ++uid) pack.push_back(static_cast<CardId>(uid));
  TableState after = before;
  const Move deal = Move::Deal(pack);
  const TableState::Result result = after.Apply(deal);
  ASSERT_TRUE(result.ok()) << result.refused;
  EXPECT_FALSE(after.out[0]);
  EXPECT_EQ(after.lives[0], kLivesPerSeat);
  const auto found = CheckStep(before, deal, result, after);
  EXPECT_FALSE(found) << *found;
}

}  // namespace
}  // namespace bluff::rules::testing
