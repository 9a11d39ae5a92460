// A computer's call offline: the verdict on the slot it turns, the loser, and the end of the game
// one second after the pick.
#include <array>

#include "ai_fixture.h"

namespace bluff::testing {
namespace {

class ComputerCall : public ComputerTable {
 protected:
  // The player lays its one remaining card, truthfully or not, so the computer must call it.
  Card* LayLastCard(bool truthful) {
    KeepCards(game->scene().mPlayer1Hand, 1);
    Card* card = LocalHand()[0];
    const std::string rank = truthful ? card->mValue : (card->mValue == "K" ? "Q" : "K");
    LocalLay(1, rank);
    return card;
  }
};

TEST_F(ComputerCall, CaughtBluffCostsThePlayerALifeAndThePile) {
  StartSeeded(2, 11);
  LayLastCard(false);
  Advance(3.0);  // the computer calls
  ASSERT_TRUE(CallWindowUp());
  Advance(1.0);  // and turns its slot
  EXPECT_EQ(game->scene().mBluffInfoLabel->text, "Correct Call");
  EXPECT_TRUE(Shown(game->scene().mCallerWonBadge));
  EXPECT_TRUE(Shown(game->scene().mBlufferBustedBadge));
  EXPECT_EQ(game->mLocalLives(), 2);
  EXPECT_EQ(game->mRemoteLives(), 3);
  EXPECT_EQ(LocalHand().size(), 1u);  // the pile came back
  EXPECT_FALSE(game->scene().mCardsInOpenView[0]->IsFaceDown());
  EXPECT_FALSE(game->scene().mCardsInOpenView[0]->mButton->interactable);
  EXPECT_TRUE(game->mCenterCards().empty());
  EXPECT_FALSE(game->mClaimedThisRound());
  Advance(3.5);  // the game-end check, the reveal and the slide out
  EXPECT_FALSE(Shown(game->scene().mOpenWindow));
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn2);  // the right caller begins the next round
  EXPECT_FALSE(game->IsResultDeclared());
}

TEST_F(ComputerCall, WrongCallOnTheLastCardLetsThePlayerWin) {
  StartSeeded(2, 12);
  game->SetCoins(900);
  const size_t computerHand = game->scene().mPlayer3Hand->childCount();
  LayLastCard(true);
  Advance(4.0);
  EXPECT_EQ(game->scene().mBluffInfoLabel->text, "Incorrect Call");
  EXPECT_TRUE(Shown(game->scene().mCallerBustedBadge));
  EXPECT_EQ(game->mRemoteLives(), 2);
  EXPECT_EQ(game->scene().mPlayer3Hand->childCount(), computerHand + 1);
  Advance(3);
  ASSERT_TRUE(game->IsResultDeclared());
  EXPECT_EQ(game->mWinnerTurn, Turn::Turn1);
  EXPECT_EQ(game->Coins, 900 + 200);
}

TEST_F(ComputerCall, LosingTheLastLifeEndsTheGameOneSecondAfterThePick) {
  StartSeeded(2, 13);
  SetLives(Turn::Turn1, 1);
  LayLastCard(false);
  Advance(4.0);  // the pick
  EXPECT_EQ(game->mLocalLives(), 0);
  EXPECT_FALSE(game->IsResultDeclared());
  Advance(1.0);
  ASSERT_TRUE(game->IsResultDeclared());
  EXPECT_EQ(game->mWinnerTurn, Turn::Turn2);
  EXPECT_TRUE(Shown(game->scene().mResultScreen));
}

TEST_F(ComputerCall, ThePlayerOutWithOneOtherOutLeavesTheThirdSeatTheWinner) {
  StartSeeded(3, 14);
  SetLivesAt(2, 0);  // position 3 is out already
  SetLives(Turn::Turn1, 1);
  LayLastCard(false);
  Advance(4.0);
  EXPECT_TRUE(game->P1OutOfLives());
  EXPECT_TRUE(Shown(game->scene().mWaitingForNextGame));
  EXPECT_EQ(game->mWinnerTurn, Turn::Turn2);
  Advance(1.0);
  ASSERT_TRUE(game->IsResultDeclared());
  EXPECT_EQ(game->mWinnerTurn, Turn::Turn2);
}

TEST_F(ComputerCall, EveryOtherSeatOutInFourSeatsMakesThePlayerTheWinner) {
  StartSeeded(4, 15);
  SetLivesAt(2, 0);
  SetLivesAt(3, 0);
  SetLivesAt(1, 1);
  LayLastCard(true);  // the computer at position 2 calls wrongly and loses its last life
  Advance(4.0);
  EXPECT_TRUE(game->P2OutOfLives());
  Advance(1.0);
  ASSERT_TRUE(game->IsResultDeclared());
  EXPECT_EQ(game->mWinnerTurn, Turn::Turn1);
}

TEST_F(ComputerCall, ACallOnThreeCardsPicksEachSlotEvenly) {
  std::array<int, 3> picks{};
  int calls = 0;
  for (uint64_t seed = 1; seed <= 300 && calls < 150; ++seed) {
    StartSeeded(2, seed);
    LocalLay(3);
    Advance(3.0);
    if (!CallWindowUp()) continue;
    ++calls;
    const int slot = game->scene().mAIManager->mIndex;
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, 3);
    ++picks[static_cast<size_t>(slot)];
    Advance(1.0);  // the picked slot alone is face up
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(game->scene().mCardsInOpenView[static_cast<size_t>(k)]->IsFaceDown(), k != slot);
    if (HasFailure()) return;
  }
  ASSERT_GE(calls, 90);
  for (int count : picks) {
    EXPECT_GT(count, calls / 5);
    EXPECT_LT(count, calls / 2);
  }
}

}  // namespace
}  // namespace bluff::testing
