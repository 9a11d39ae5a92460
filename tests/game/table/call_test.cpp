// Calling "Open": outcomes, the loser taking the pile, eliminations and the end of the game.
#include "table_fixture.h"

namespace bluff::testing {
namespace {

// The parameter: the claim is the laid card's rank (the call is wrong).
class CallOutcome : public TableTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CallOutcome, TheLoserTakesThePileAndTheWinnerStartsTheNextRound) {
  const bool truthful = GetParam();
  StartTable(2, Turn::Turn1);
  LocalLay(2, "Q");
  const size_t pile = game->mCenterCards().size();
  Card* laid = CardsIn(game->scene().mPlayer3Hand)[0];
  // The opponent lays one card; claim is already "Q": make the claim fit the case.
  SetClaim(truthful ? laid->mValue : (laid->mValue == "Q" ? "K" : "Q"));
  RemoteLay(Turn::Turn2, 1);
  ASSERT_TRUE(game->isLocalTurn);
  const size_t localBefore = LocalHand().size();
  const size_t opponentBefore = game->scene().mPlayer3Hand->childCount();
  ASSERT_TRUE(Tap(game->scene().mCallButton));
  ASSERT_TRUE(Shown(game->scene().mOpenWindow));
  EXPECT_EQ(game->scene().mBluffInfoLabel->text, "You are calling P2's bluff.");
  EXPECT_TRUE(TapSlot(0));
  EXPECT_EQ(game->scene().mBluffInfoLabel->text, truthful ? "Incorrect Call" : "Correct Call");
  EXPECT_EQ(game->mCorrectBluff, !truthful);
  EXPECT_EQ(Shown(game->scene().mCallerWonBadge), !truthful);
  EXPECT_EQ(Shown(game->scene().mBlufferBustedBadge), !truthful);
  EXPECT_EQ(Shown(game->scene().mCallerBustedBadge), truthful);
  EXPECT_FALSE(TapSlot(1));  // the pick is made once
  if (truthful) {
    EXPECT_EQ(game->mLocalLives(), 2);
    EXPECT_EQ(game->mRemoteLives(), 3);
    EXPECT_EQ(LocalHand().size(), localBefore + pile + 1);
    EXPECT_EQ(game->scene().mLocalLivesImage[2]->sprite, TableScene::kLifeLostSprite);
    EXPECT_EQ(game->scene().mLocalLivesImage[1]->sprite, TableScene::kLifeSprite);
  } else {
    EXPECT_EQ(game->mRemoteLives(), 2);
    EXPECT_EQ(game->scene().mPlayer3Hand->childCount(), opponentBefore + pile + 1);
  }
  EXPECT_TRUE(game->mCenterCards().empty());
  EXPECT_TRUE(game->mOpenCards().empty());
  EXPECT_FALSE(game->mClaimedThisRound());
  Advance(2.5);
  EXPECT_FALSE(Shown(game->scene().mOpenWindow));
  EXPECT_EQ(game->isLocalTurn, !truthful);  // the winner of the call begins
  for (Card* card : LocalHand()) {
    EXPECT_FALSE(card->IsFaceDown());
    EXPECT_FALSE(card->mToggleFlag);
  }
}

INSTANTIATE_TEST_SUITE_P(Truthful, CallOutcome, ::testing::Bool());

using CallTest = TableTest;

TEST_F(CallTest, ThreeSeatsLocalEliminatedWhileTheOthersPlayOn) {
  StartTable(3, Turn::Turn1);
  SetLives(Turn::Turn1, 1);
  LocalLay(1, "9");
  // Turn2 calls the local lay; make the pick a bluff by choosing the claim.
  Card* laid = game->mCenterCards()[0];
  SetClaim(laid->mValue == "A" ? "9" : "A");
  RemoteCall(Turn::Turn2, 0);
  EXPECT_EQ(game->mLocalLives(), 0);
  EXPECT_TRUE(game->P1OutOfLives());
  EXPECT_TRUE(Shown(game->scene().mWaitingForNextGame));
  EXPECT_EQ(game->scene().mPlayerCanvasGroup[0]->alpha, 0.5f);
  for (Card* card : LocalHand()) EXPECT_FALSE(card->gameObject()->activeSelf());
  Advance(2.5);
  EXPECT_FALSE(Shown(game->scene().mResultScreen));
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn2);  // the caller was right and begins
  RemoteLay(Turn::Turn2, 1);
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn3);  // the local seat is skipped
  RemoteLay(Turn::Turn3, 1);
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn2);
}

TEST_F(CallTest, AKnockedOutPlayersHandHidesItsCardsButKeepsItsLayoutAndBackdrop) {
  StartTable(3, Turn::Turn1);
  SetLives(Turn::Turn1, 1);
  LocalLay(1, "9");
  SetClaim(game->mCenterCards()[0]->mValue == "A" ? "9" : "A");
  RemoteCall(Turn::Turn2, 0);  // the player loses the last life and takes the pile
  Advance(3);
  for (Card* card : LocalHand()) EXPECT_FALSE(card->gameObject()->activeSelf()) << card->mUID;
  EXPECT_TRUE(game->scene().mDeck->mLocalPlayerGrid->enabled()) << "the hand's layout";
  EXPECT_TRUE(Shown(game->scene().mDeck->mWhiteImage)) << "the hand's backdrop";
}

struct EndCase {
  int seats;
  std::vector<int> outPositions;  // positions (index) already out before the call
  int loserIndex;                 // position that loses its last life in the call
  int winnerIndex;
};

class GameEnd : public TableTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GameEnd, TheLastSeatWithLivesWinsOneSecondLater) {
  const EndCase& c = GetParam();
  StartTable(c.seats, Turn::Turn1);
  int caller = 0;
  auto out = [&](int index) {
    return std::find(c.outPositions.begin(), c.outPositions.end(), index) != c.outPositions.end();
  };
  while (caller == c.loserIndex || out(caller)) ++caller;
  SetTurn(game->SeatAtPosition(caller));
  for (int index : c.outPositions) SetLivesAt(index, 0);
  SetLivesAt(c.loserIndex, 1);
  // Seat at loserIndex lays (truthfully or not); the call's loser is decided by the claim.
  const Turn layer = game->SeatAtPosition(c.loserIndex);
  Card* card = CardsIn(game->HandAtPosition(c.loserIndex))[0];
  SetLastLay(layer, card, card->mValue == "A" ? "9" : "A");  // a bluff: the layer loses
  game->OnOpen(true);
  EXPECT_FALSE(Shown(game->scene().mResultScreen));
  Advance(1.2);
  ASSERT_TRUE(Shown(game->scene().mResultScreen));
  EXPECT_EQ(game->mWinnerTurn, game->SeatAtPosition(c.winnerIndex));
}

INSTANTIATE_TEST_SUITE_P(Cases, GameEnd,
                         ::testing::Values(EndCase{2, {}, 1, 0}, EndCase{2, {}, 0, 1},
                                           EndCase{3, {2}, 1, 0}, EndCase{3, {0}, 2, 1},
                                           EndCase{3, {0}, 1, 2}, EndCase{4, {2, 3}, 1, 0},
                                           EndCase{4, {0, 2}, 3, 1}, EndCase{4, {0, 3}, 1, 2}));

TEST_F(CallTest, AllClaimedRankLayCannotBeCaught) {
  StartTable(2, Turn::Turn2);
  auto hand = CardsIn(game->scene().mPlayer3Hand);
  Card* card = hand[0];
  game->OnRemoteBluff(ConvertOpenCardsToString({card}), false, Turn::Turn1);
  game->OnPlayerSelectedBluff(card->mValue);
  ASSERT_TRUE(Tap(game->scene().mCallButton));
  TapSlot(0);
  EXPECT_FALSE(game->mCorrectBluff);
  EXPECT_EQ(game->mLocalLives(), 2);
}

}  // namespace
}  // namespace bluff::testing

namespace bluff::testing {
namespace {

struct PickCase {
  std::string picked;  // rank of the slot the caller turns
  bool callerRight;
};

class QueenQueenNine : public TableTest, public ::testing::WithParamInterface<PickCase> {};

// Claim "Q" over Q, Q, 9 (uids 6, 7 and 0): only the nine catches the bluff.
TEST_P(QueenQueenNine, ThePickedCardAloneDecides) {
  const PickCase& c = GetParam();
  StartTable(2, Turn::Turn2);
  GiveCards(Turn::Turn1, {6, 7, 0});
  const std::vector<Card*> lay = {game->scene().mDeck->FindByUID(6),
                                  game->scene().mDeck->FindByUID(7),
                                  game->scene().mDeck->FindByUID(0)};
  game->OnRemoteBluff(ConvertOpenCardsToString(lay), false, Turn::Turn1);
  game->OnPlayerSelectedBluff("Q");
  Advance(1.1);
  const int opponentCards = static_cast<int>(game->scene().mPlayer3Hand->childCount());
  const int localCards = static_cast<int>(LocalHand().size());
  ASSERT_TRUE(Tap(game->scene().mCallButton));
  int slot = -1;
  for (int k = 0; k < 3; ++k)
    if (game->scene().mCardsInOpenView[static_cast<size_t>(k)]->RankText() == c.picked) slot = k;
  ASSERT_GE(slot, 0);
  EXPECT_FALSE(
      game->scene().mCardsInOpenView[3]->gameObject()->activeSelf());  // three cards, three slots
  ASSERT_TRUE(TapSlot(slot));
  EXPECT_EQ(game->scene().mBluffInfoLabel->text, c.callerRight ? "Correct Call" : "Incorrect Call");
  EXPECT_FALSE(game->scene().mCardsInOpenView[static_cast<size_t>(slot)]->IsFaceDown());
  if (c.callerRight) {
    EXPECT_EQ(game->mRemoteLives(), 2);
    EXPECT_EQ(static_cast<int>(game->scene().mPlayer3Hand->childCount()), opponentCards + 3);
  } else {
    EXPECT_EQ(game->mLocalLives(), 2);
    EXPECT_EQ(static_cast<int>(LocalHand().size()), localCards + 3);
  }
  Advance(1.05);  // every slot is shown face up a second after the pick
  for (int k = 0; k < 3; ++k)
    EXPECT_FALSE(game->scene().mCardsInOpenView[static_cast<size_t>(k)]->IsFaceDown());
  Advance(1.5);
  EXPECT_FALSE(Shown(game->scene().mOpenWindow));
  // The call's winner begins the next round, at an empty table.
  EXPECT_EQ(game->mCurrentTurn(), c.callerRight ? Turn::Turn2 : Turn::Turn1);
  EXPECT_EQ(game->isLocalTurn, c.callerRight);
  EXPECT_EQ(Shown(game->scene().mLayButton), c.callerRight);
  EXPECT_FALSE(Shown(game->scene().mCallButton));
  EXPECT_FALSE(Shown(game->scene().mPassButton));
}

INSTANTIATE_TEST_SUITE_P(Picks, QueenQueenNine,
                         ::testing::Values(PickCase{"9", true}, PickCase{"Q", false}));

using LateCall = TableTest;

TEST_F(LateCall, CallAndPickInTheLastTwoSecondsAreIgnored) {
  LoopbackNetwork& network = UseLoopback(/*master=*/false);
  StartTable(3, Turn::Turn3, /*offline=*/false);
  RemoteLay(Turn::Turn1, 2);
  RemotePass(Turn::Turn2);
  ASSERT_TRUE(game->isLocalTurn);
  FastForward(true, 0.05f);
  Advance(28.1);  // 1.9 s left
  ASSERT_TRUE(game->mCloseToTimeout);
  Tap(game->scene().mCallButton);
  EXPECT_FALSE(Shown(game->scene().mOpenWindow));
  EXPECT_TRUE(network.sent.empty());
}

TEST_F(LateCall, ACallOpenedInTimeButPickedTooLateDecidesNothing) {
  UseLoopback(/*master=*/false);
  StartTable(3, Turn::Turn3, /*offline=*/false);
  RemoteLay(Turn::Turn1, 2);
  RemotePass(Turn::Turn2);
  ASSERT_TRUE(game->isLocalTurn);
  ASSERT_TRUE(Tap(game->scene().mCallButton));
  FastForward(true, 0.05f);
  Advance(28.1);  // 1.9 s left, the call window open
  ASSERT_TRUE(game->mCloseToTimeout);
  TapSlot(0);
  EXPECT_EQ(game->mGameState, GameState::OnOpen);
  EXPECT_EQ(game->mLocalLives(), 3);
  EXPECT_EQ(game->mRemoteLives2(), 3);
}

}  // namespace
}  // namespace bluff::testing
