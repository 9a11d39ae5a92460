// Passing, the end of a round, and turns that run out of time.
#include "table_fixture.h"

namespace bluff::testing {
namespace {

using PassTest = TableTest;

// A scripted round: each step is a seat laying ("L") or passing ("P"), in turn order.
struct RoundCase {
  int seats;
  std::vector<std::string> steps;
  std::vector<Turn> outSeats;
  bool roundEnded;
  Turn nextToAct;
};

class PassCounting : public TableTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(PassCounting, RoundEndsWhenAllButTheLastLayerHavePassed) {
  const RoundCase& c = GetParam();
  StartTable(c.seats, Turn::Turn2);  // the local seat is never the first to act here
  for (Turn seat : c.outSeats) SetLives(seat, 0);
  size_t laid = 0;
  for (const std::string& step : c.steps) {
    const Turn seat = game->mCurrentTurn();
    if (step == "L") {
      if (game->LocalSeatIs(seat)) {
        LocalLay(1, "K");
      } else {
        RemoteLay(seat, 1);
      }
      ++laid;
    } else if (game->LocalSeatIs(seat)) {
      ASSERT_TRUE(Tap(game->scene().mPassButton));
    } else {
      RemotePass(seat);
    }
  }
  EXPECT_EQ(game->mCenterCards().empty(), c.roundEnded);
  if (c.roundEnded) {
    EXPECT_FALSE(game->mClaimedThisRound());
    EXPECT_TRUE(game->mOpenCards().empty());
    EXPECT_EQ(CardsIn(game->scene().mDeck->gameObject()).size(),
              48 - 12u * static_cast<size_t>(c.seats) + laid);
  } else {
    EXPECT_EQ(game->mCenterCards().size(), laid);
  }
  EXPECT_EQ(game->mCurrentTurn(), c.nextToAct);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PassCounting,
    ::testing::Values(
        // Four seats: A lays, B, C, D pass: A begins a new round.
        RoundCase{4, {"L", "P", "P", "P"}, {}, true, Turn::Turn1},
        RoundCase{4, {"L", "P", "P"}, {}, false, Turn::Turn4},
        // A lays, B passes, C lays, D passes, A passes, B passes: C begins.
        RoundCase{4, {"L", "P", "L", "P", "P", "P"}, {}, true, Turn::Turn3},
        RoundCase{3, {"L", "P", "P"}, {}, true, Turn::Turn1},
        RoundCase{3, {"L", "P"}, {}, false, Turn::Turn3},
        // Three seats, a seat other than the local one out: one pass ends the round.
        RoundCase{3, {"L", "P"}, {Turn::Turn3}, true, Turn::Turn1},
        // Two seats: every pass ends the round, the other seat begins.
        RoundCase{2, {"L", "P"}, {}, true, Turn::Turn1},
        RoundCase{2, {"L", "L", "P"}, {}, true, Turn::Turn2}));

TEST_F(PassTest, PassShowsTheMarkerAndTheSignAtTheSeat) {
  StartTable(4, Turn::Turn1);
  LocalLay(1, "A");
  RemotePass(Turn::Turn2);
  EXPECT_TRUE(game->scene().mPlayerPasses[1]->IsShown());
  EXPECT_EQ(game->scene().mPlayerPasses[1]->CountText(), "Pass");
  EXPECT_TRUE(Shown(game->scene().mPassObject));
  EXPECT_EQ(game->scene().mPassObject->transform().localPosition,
            (engine::Vec3{-336.2f, 98.9f, 0}));
  EXPECT_EQ(game->mPassedTurn, Turn::Turn2);
  Advance(1.2);
  EXPECT_FALSE(Shown(game->scene().mPassObject));
  EXPECT_EQ(game->scene().mPassObject->transform().localScale, (engine::Vec3{1, 1, 1}));
}

// Timeouts come from the master's timer through the network's end-of-turn message.
class TimeoutTest : public TableTest {
 protected:
  void SetUp() override { network_ = &UseLoopback(); }
  void RunOutTheClock() {
    FastForward(true, 0.1f);
    RunUntil(
        [this] {
          return network_->sent.size() > sentBefore_ &&
                 network_->sent.back().rfind("EndRound", 0) == 0;
        },
        40);
    sentBefore_ = network_->sent.size();
  }
  LoopbackNetwork* network_ = nullptr;
  size_t sentBefore_ = 0;
};

TEST_F(TimeoutTest, TimeoutInThePickerWithdrawsTheLayAndPassesTheTurn) {
  StartTable(3, Turn::Turn1, /*offline=*/false);
  auto hand = LocalHand();
  Tap(hand[0]->gameObject());
  Tap(hand[1]->gameObject());
  Tap(game->scene().mLayButton);
  ASSERT_TRUE(Shown(game->scene().mBluffWindow));
  ASSERT_EQ(game->mOpenCards().size(), 2u);
  RunOutTheClock();
  EXPECT_EQ(network_->sent.back(), "EndRoundForPlayer$0");
  EXPECT_TRUE(game->mOpenCards().empty());
  EXPECT_TRUE(game->mCenterCards().empty());
  EXPECT_EQ(hand[0]->gameObject()->parent(), game->scene().mPlayer1Hand);
  EXPECT_FALSE(hand[0]->mToggleFlag);
  EXPECT_EQ(hand[0]->Tint(), Card::ColorWhite);
  EXPECT_FALSE(Shown(game->scene().mBluffWindow));
  EXPECT_EQ(game->scene().mPlayerPasses[0]->CountText(), "Timeout");
  EXPECT_EQ(game->mTimeOuts, 1);
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn2);
}

TEST_F(TimeoutTest, SecondTimeoutLeavesTheTableOneSecondLater) {
  StartTable(2, Turn::Turn1, /*offline=*/false);
  RunOutTheClock();
  ASSERT_EQ(game->mTimeOuts, 1);
  ASSERT_EQ(game->mCurrentTurn(), Turn::Turn2);
  RunOutTheClock();  // the opponent's turn times out too
  ASSERT_TRUE(game->isLocalTurn);
  RunOutTheClock();
  EXPECT_EQ(game->mTimeOuts, 2);
  EXPECT_EQ(network_->left, 0);
  Advance(1.1);
  EXPECT_EQ(network_->left, 1);
}

TEST_F(TimeoutTest, RoundEndingOnATimeoutKeepsTheTimeoutMarker) {
  StartTable(3, Turn::Turn2, /*offline=*/false);
  RemoteLay(Turn::Turn1, 1);
  ASSERT_TRUE(game->isLocalTurn);
  ASSERT_TRUE(Tap(game->scene().mPassButton));
  ASSERT_EQ(game->mCurrentTurn(), Turn::Turn3);
  RunOutTheClock();  // Turn3's time runs out: with the local pass that ends the round
  EXPECT_TRUE(game->mCenterCards().empty());
  EXPECT_TRUE(game->scene().mPlayerPasses[game->PositionIndexOf(Turn::Turn3)]->IsShown());
  EXPECT_EQ(game->scene().mPlayerPasses[game->PositionIndexOf(Turn::Turn3)]->CountText(),
            "Timeout");
  EXPECT_FALSE(game->scene().mPlayerPasses[0]->IsShown());
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn1);
}

}  // namespace
}  // namespace bluff::testing
