// The computer player's turn: its timing, its decision, its lays and taking a seat over.
#include "ai_fixture.h"

namespace bluff::testing {
namespace {

using ComputerTurn = ComputerTable;

TEST_F(ComputerTurn, ActsFourSecondsAfterItsTurnBegins) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    StartSeeded(2, seed);
    LocalLay(1);  // the computer's turn began 1.1 s ago
    const auto before = ComputerMoves();
    Advance(2.8);  // 3.9 s into its turn: still thinking
    EXPECT_EQ(game->mCurrentTurn(), Turn::Turn2);
    EXPECT_FALSE(CallWindowUp());
    EXPECT_EQ(ComputerMoves().lays + ComputerMoves().calls + ComputerMoves().passes,
              before.lays + before.calls + before.passes);
    Advance(0.2);
    const auto after = ComputerMoves();
    EXPECT_EQ(after.lays + after.calls + after.passes,
              before.lays + before.calls + before.passes + 1);
    if (after.lays > before.lays) {
      EXPECT_TRUE(game->isLocalTurn);
    }
    if (after.calls > before.calls) {
      EXPECT_TRUE(CallWindowUp());
    }
    if (after.passes > before.passes) {
      Advance(1.8);  // a pass arrives two seconds after the decision
      EXPECT_FALSE(game->isLocalTurn);
      Advance(0.3);
      EXPECT_TRUE(game->isLocalTurn);
    }
    if (HasFailure()) return;
  }
}

// Whatever the draw: a lay of the player's last card is always called.
class LastCard : public ComputerTable, public ::testing::WithParamInterface<int> {};

TEST_P(LastCard, NextComputerSeatCallsTheLastCard) {
  const int seats = GetParam();
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    StartSeeded(seats, seed);
    KeepCards(game->scene().mPlayer1Hand, 1);
    LocalLay(1);
    ASSERT_EQ(game->mCurrentTurn(), Turn::Turn2);
    Advance(3.0);
    EXPECT_TRUE(CallWindowUp());
    EXPECT_EQ(ComputerMoves().calls, 1);
    EXPECT_EQ(ComputerMoves().lays + ComputerMoves().passes, 0);
    EXPECT_EQ(game->scene().mBluffInfoLabel->text, "P2 is calling P1's bluff.");
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Seats, LastCard, ::testing::Values(2, 3, 4));

TEST_F(ComputerTurn, AnEmptyComputerHandForbidsLaying) {
  int calls = 0, passes = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    StartSeeded(4, seed);
    LocalLay(2);
    KeepCards(game->scene().mPlayer4Hand, 0);  // position 4 has laid everything
    Advance(3.0);
    EXPECT_EQ(ComputerMoves().lays, 0);
    calls += static_cast<int>(ComputerMoves().calls);
    passes += static_cast<int>(ComputerMoves().passes);
    EXPECT_EQ(ComputerMoves().calls + ComputerMoves().passes, 1);
    if (HasFailure()) return;
  }
  EXPECT_GT(calls, 0);
  EXPECT_GT(passes, 0);
}

TEST_F(ComputerTurn, LaysOneToThreeCardsAndARepeatedDrawLaysFewer) {
  // With two cards in hand, two or three draws give one card whenever they repeat, so single-card
  // lays are far more common than the one draw in three that asks for a single card.
  int lays = 0, singles = 0;
  for (uint64_t seed = 1; seed <= 240; ++seed) {
    StartSeeded(2, seed);
    KeepCards(game->scene().mPlayer3Hand, 2);
    LocalLay(1);
    const size_t pileBefore = game->mCenterCards().size();
    Advance(3.0);
    if (ComputerMoves().lays == 0) continue;
    ++lays;
    const size_t laid = game->mCenterCards().size() - pileBefore;
    ASSERT_GE(laid, 1u);
    ASSERT_LE(laid, 2u);
    EXPECT_EQ(game->mOpenCards().size(), laid);
    EXPECT_EQ(game->scene().mPlayer3Hand->childCount(), 2 - laid);
    singles += laid == 1 ? 1 : 0;
  }
  ASSERT_GT(lays, 60);
  EXPECT_GT(static_cast<double>(singles) / lays, 0.45);  // about 0.58; 0.33 without repeats
}

TEST_F(ComputerTurn, AComputerOpeningARoundClaimsARankItLaid) {
  int opened = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    StartSeeded(3, seed);
    LocalLay(1);
    // Make the computer begin a round: the local lay goes out of play.
    ClearRound();
    Advance(3.0);
    if (ComputerMoves().lays == 0) continue;
    ++opened;
    ASSERT_FALSE(game->mOpenCards().empty());
    EXPECT_LE(game->mOpenCards().size(), 3u);
    EXPECT_TRUE(std::any_of(game->mOpenCards().begin(), game->mOpenCards().end(),
                            [&](Card* card) { return card->mValue == game->mRoundBluffValue(); }));
    EXPECT_EQ(game->scene().mRoundLabel->text, game->mRoundBluffValue());
    EXPECT_EQ(game->mCurrentTurn(), Turn::Turn3);
    if (HasFailure()) return;
  }
  EXPECT_EQ(opened, 40);  // with no lay to call the computer always lays
}

TEST_F(ComputerTurn, ATakenOverLayWaitingForItsRankIsSettledWithALaidRank) {
  StartSeeded(3, 7);
  LocalLay(1);
  // Position 2's lay arrived but its rank never did; the computer takes the seat over.
  ClearRound();
  auto hand = CardsIn(game->scene().mPlayer2Hand);
  game->OnRemoteBluff(ConvertOpenCardsToString({hand[0], hand[1]}), false, Turn::Turn2);
  game->ContinueAITurn();
  EXPECT_TRUE(game->mRoundBluffValue() == hand[0]->mValue ||
              game->mRoundBluffValue() == hand[1]->mValue);
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn3);
  Advance(1.1);
  EXPECT_EQ(CardsIn(game->scene().mCenterPile).size(), 2u);
}

TEST_F(ComputerTurn, ComputerTurnsStopWhenTheMatchEnds) {
  StartSeeded(2, 3);
  LocalLay(1);
  game->DeclareLocalPlayerAsWinner("test", Turn::Turn1, 2);
  Advance(10);
  EXPECT_EQ(ComputerMoves().lays + ComputerMoves().calls + ComputerMoves().passes, 0);
}

struct FakeTurnCase {
  int seats;
  int position;  // 1 to 3: the seat to act
  bool second, third, fourth;
  bool expected;
};

class FakeTurn : public ComputerTable, public ::testing::WithParamInterface<FakeTurnCase> {};

TEST_P(FakeTurn, SubstituteFlagsByPosition) {
  const FakeTurnCase& c = GetParam();
  game->SetMode(ModeForSeats(c.seats));
  game->SetLocalSeat(Turn::Turn1);
  SetTurn(game->SeatAtPosition(c.position));
  game->SetSubstitute(1, c.second);
  game->SetSubstitute(2, c.third);
  game->SetSubstitute(3, c.fourth);
  EXPECT_EQ(game->IsFakeAITurn(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FakeTurn,
                         ::testing::Values(FakeTurnCase{2, 1, true, true, true, false},
                                           FakeTurnCase{3, 1, true, false, false, true},
                                           FakeTurnCase{3, 2, false, true, false, true},
                                           FakeTurnCase{3, 2, false, false, true, false},
                                           FakeTurnCase{4, 3, false, false, true, true},
                                           FakeTurnCase{4, 3, true, true, false, false},
                                           FakeTurnCase{4, 0, true, true, true, false}));

}  // namespace
}  // namespace bluff::testing
