// Laying cards and claiming the round's rank.
#include "table_fixture.h"

namespace bluff::testing {
namespace {

using LayTest = TableTest;

// Takes lays from card selection through the lay button to the settled centre pile. The first lay
// of a round waits in mOpenCards, in state OnBluffCards, until a rank is tapped; settling then
// moves the cards to the pile, face down, and passes the turn. Later lays in the round skip the
// picker and settle under the rank already claimed. The online tests see the same steps as
// recorded messages, and the last two check that a move made too near the end of the turn sends
// nothing.
TEST_F(LayTest, FirstLayAsksForTheRankAndFollowOnLaysTakeIt) {
  StartTable(3, Turn::Turn1);
  auto hand = LocalHand();
  for (int i = 0; i < 3; ++i) Tap(hand[static_cast<size_t>(i)]->gameObject());
  Tap(game->scene().mLayButton);
  ASSERT_TRUE(Shown(game->scene().mBluffWindow));
  EXPECT_EQ(game->mGameState, GameState::OnBluffCards);
  EXPECT_EQ(game->mOpenCards().size(), 3u);
  EXPECT_EQ(hand[0]->gameObject()->parent(),
            game->scene().mPlayer1Hand);  // still in hand until settled
  TapRank("K");
  EXPECT_EQ(game->mRoundBluffValue(), "K");
  EXPECT_EQ(game->scene().mRoundLabel->text, "K");
  EXPECT_EQ(hand[0]->gameObject()->parent(), game->scene().mCenterPile);
  EXPECT_TRUE(hand[0]->IsFaceDown());
  EXPECT_TRUE(game->scene().mPlayerBluffs[0]->IsShown());
  EXPECT_EQ(game->scene().mPlayerBluffs[0]->CountText(), "Bluff of 3");
  EXPECT_EQ(game->scene().mPlayerBluffs[0]->RankText(), "K");
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn2);
  // The turn has already moved on while the picker slides out; 1.5 seconds outlast the slide.
  Advance(1.5);
  EXPECT_FALSE(Shown(game->scene().mBluffWindow));

  // The next seat lays under the same rank without a choice.
  RemoteLay(Turn::Turn2, 2, "A");
  // The remote lay names an A, but the round's first claim stands until the round ends.
  EXPECT_EQ(game->mRoundBluffValue(), "K");
  EXPECT_EQ(game->mCenterCards().size(), 5u);
  EXPECT_EQ(game->scene().mPlayerBluffs[1]->CountText(), "Bluff of 2");
  EXPECT_FALSE(game->scene().mPlayerBluffs[0]->IsShown());
  RemoteLay(Turn::Turn3, 1);
  // The local follow-on lay settles at once with the round's rank.
  ASSERT_TRUE(game->isLocalTurn);
  Tap(LocalHand()[0]->gameObject());
  Tap(game->scene().mLayButton);
  EXPECT_FALSE(Shown(game->scene().mBluffWindow));
  EXPECT_EQ(game->mRoundBluffValue(), "K");
  // 3 + 2 + 1 + 1 cards from the four lays so far.
  EXPECT_EQ(game->mCenterCards().size(), 7u);
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn2);
  for (Card* card : game->mCenterCards()) {
    EXPECT_EQ(card->gameObject()->parent(), game->scene().mCenterPile);
    // The match is exact, with no tolerance: a card's tilt has to be one of the listed angles, not
    // a value near it.
    EXPECT_NE(std::find(TableScene::kTiltAngles.begin(), TableScene::kTiltAngles.end(),
                        card->transform().localRotationZ),
              TableScene::kTiltAngles.end());
  }
}

TEST_F(LayTest, EmptyClaimSettlesAsNineAndOnlyAWaitingLayCanBeSettled) {
  StartTable(2, Turn::Turn2);
  RemoteLay(Turn::Turn1, 1, "");
  // An empty claim falls back to the lowest rank, so the round still has a rank for later lays to
  // follow.
  EXPECT_EQ(game->mRoundBluffValue(), "9");
  EXPECT_EQ(game->scene().mPlayerBluffs[1]->RankText(), "9");
  // A rank tap with no lay waiting for its rank changes nothing.
  ASSERT_TRUE(game->isLocalTurn);
  // The picker is forced open so that the tap reaches a button. The tap is taken, yet neither the
  // rank nor the turn moves.
  game->scene().mBluffWindow->SetActive(true);
  EXPECT_TRUE(TapRank("A"));
  EXPECT_EQ(game->mRoundBluffValue(), "9");
  EXPECT_TRUE(game->isLocalTurn);
}

TEST_F(LayTest, SecondRankTapWhileThePickerLeavesChangesNothing) {
  StartTable(3, Turn::Turn1);
  auto hand = LocalHand();
  Tap(hand[0]->gameObject());
  Tap(hand[1]->gameObject());
  Tap(game->scene().mLayButton);
  ASSERT_TRUE(TapRank("J"));
  ASSERT_EQ(game->mCurrentTurn(), Turn::Turn2);
  ASSERT_TRUE(Shown(game->scene().mBluffWindow));  // still sliding out
  // The button still accepts the tap during the slide, so the refusal has to come from the game's
  // state. Settling twice would change the J or move the turn on past Turn2.
  EXPECT_TRUE(TapRank("A"));
  EXPECT_EQ(game->mRoundBluffValue(), "J");
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn2);
  EXPECT_EQ(game->mCenterCards().size(), 2u);
}

TEST_F(LayTest, LayWithNothingSelectedOnlyShowsTheNotice) {
  StartTable(2, Turn::Turn1);
  Tap(game->scene().mLayButton);
  EXPECT_TRUE(Shown(game->scene().mSelectOneCardWindow));
  EXPECT_FALSE(Shown(game->scene().mBluffWindow));
  EXPECT_EQ(game->mGameState, GameState::YetToPlay);
  EXPECT_TRUE(game->mOpenCards().empty());
  EXPECT_TRUE(game->isLocalTurn);
}

TEST_F(LayTest, OnlineLayTravelsAsMessagesAndSettlesThroughTheClaim) {
  LoopbackNetwork& network = UseLoopback();
  StartTable(3, Turn::Turn1, /*offline=*/false);
  auto hand = LocalHand();
  const std::string cards = ConvertOpenCardsToString({hand[0], hand[1]});
  LocalLay(2, "Q");
  ASSERT_GE(network.sent.size(), 2u);
  // The fields are the uids, whether the round already had a claim (False for its first lay), and
  // the seat counted from 0, so Turn1 is 0.
  EXPECT_EQ(network.sent[0], "OnBluffCards$" + cards + "$False$0");
  EXPECT_EQ(network.sent[1], "SelectedBluff$Q");
  EXPECT_EQ(network.completed, 2);
  EXPECT_EQ(game->mRoundBluffValue(), "Q");
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn2);
  // A follow-on lay received under the claim: the master resends the round's rank.
  auto next = CardsIn(game->GetCardParent(Turn::Turn2));
  game->OnRemoteBluff(ConvertOpenCardsToString({next[0]}), true, Turn::Turn2);
  // The resent rank is what settles the follow-on lay: it comes back through the loopback and
  // moves the turn to Turn3.
  EXPECT_EQ(network.sent.back(), "SelectedBluff$Q");
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn3);
  EXPECT_EQ(game->mCenterCards().size(), 3u);
}

TEST_F(LayTest, MovesInTheLastTwoSecondsAreIgnored) {
  LoopbackNetwork& network = UseLoopback(/*master=*/false);
  StartTable(3, Turn::Turn1, /*offline=*/false);
  ASSERT_TRUE(game->isLocalTurn);
  Tap(LocalHand()[0]->gameObject());
  FastForward(true, 0.05f);
  Advance(26.6);  // 1.9 s left
  // Asserted first, so that a change in the turn's length fails here instead of letting the lay go
  // through for an unrelated reason.
  ASSERT_TRUE(game->mCloseToTimeout);
  Tap(game->scene().mLayButton);
  EXPECT_TRUE(game->mOpenCards().empty());
  EXPECT_TRUE(network.sent.empty());
}

TEST_F(LayTest, ARankChosenInTheLastTwoSecondsIsIgnored) {
  // The lay itself was made in time; only its rank comes too late.
  LoopbackNetwork& network = UseLoopback(/*master=*/false);
  StartTable(3, Turn::Turn1, /*offline=*/false);
  ASSERT_TRUE(game->isLocalTurn);
  Tap(LocalHand()[0]->gameObject());
  ASSERT_TRUE(Tap(game->scene().mLayButton));
  ASSERT_EQ(network.sent.size(), 1u);  // the lay, waiting for its rank
  // The lay's own message is dropped from the record, so anything found later must come from the
  // late rank.
  network.sent.clear();
  FastForward(true, 0.05f);
  Advance(26.6);  // 1.9 s left
  ASSERT_TRUE(game->mCloseToTimeout);
  // The lay is still waiting for its rank, which leaves the nearly spent clock as the reason for
  // refusing the tap.
  ASSERT_EQ(game->mGameState, GameState::OnBluffCards);
  game->scene().mBluffWindow->SetActive(true);
  TapRank("K");
  EXPECT_TRUE(network.sent.empty());
}

}  // namespace
}  // namespace bluff::testing
