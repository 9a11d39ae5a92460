// A returning client's table rebuilt from the master's snapshot: two tables in one scene, the
// sender playing and the receiver left at the deal, as a client back from the background is.
#include "recording_network.h"
#include "table_fixture.h"

namespace bluff::testing {
namespace {

class SnapshotTest : public TableTest {
 protected:
  // A second client of the same match at `local`, dealt the sender's pack and left there. Built
  // after the sender's taps: its screen lies over the sender's.
  GameManager* Receiver(int seats, Turn local) {
    GameManager* other = BuildGameTable();
    Frame();
    other->SetMode(ModeForSeats(seats));
    other->SetLocalSeat(local);
    other->SetAIMode(false);
    other->SetNetwork(&quiet_);
    for (int i = 0; i < 4; ++i) {
      other->scene().mProfileNames[static_cast<size_t>(i)]->text = "R" + std::to_string(i + 1);
      other->SetSeatStake(i, 100);
    }
    Deck& deck = *other->scene().mDeck;
    deck.Init();
    const std::vector<Card*> byUid = deck.mCards;
    for (size_t i = 0; i < deck.mCards.size(); ++i)
      deck.mCards[i] = byUid[static_cast<size_t>(game->scene().mDeck->mCards[i]->mUID)];
    other->StartGame();
    Advance(4.5);
    return other;
  }

  // Every card lies where the receiver's table says: each hand in its seat's container, the pile
  // in the centre.
  static void ExpectCardsPlaced(GameManager& other) {
    const rules::TableState& t = other.table();
    for (int seat = 0; seat < t.seats; ++seat) {
      engine::GameObject* hand = other.GetCardParent(ToTurn(seat));
      ASSERT_NE(hand, nullptr);
      rules::CardList shown;
      for (Card* card : CardsIn(hand)) shown.push_back(static_cast<rules::CardId>(card->mUID));
      EXPECT_EQ(shown.size(), t.hands[static_cast<size_t>(seat)].size()) << "seat " << seat;
      for (rules::CardId id : shown)
        EXPECT_TRUE(t.hands[static_cast<size_t>(seat)].contains(id)) << "seat " << seat;
    }
    for (rules::CardId id : t.pile)
      EXPECT_EQ(other.CardOf(id)->gameObject()->parent(), other.scene().mCenterPile);
  }

  RecordingNetwork quiet_;
};

TEST_F(SnapshotTest, AResyncLeavesTheSendersTableOnTheReceiverBehindTheFetchDialog) {
  UseLoopback(true);
  StartTable(4, Turn::Turn1, false);
  LocalLay(2, "K");
  RemoteLay(Turn::Turn2, 1);
  RemoteLay(Turn::Turn3, 1);
  RemotePass(Turn::Turn4);
  game->OnPass();  // the local seat passes too: two seats have passed since the last lay
  ASSERT_EQ(game->mCurrentTurn(), Turn::Turn2);

  GameManager* other = Receiver(4, Turn::Turn2);
  ASSERT_NE(other->table(), game->table());
  const std::string snapshot = game->LatestStateData();
  int completed = 0;
  other->RecievedLatestStateData(snapshot, [&completed] { ++completed; });
  EXPECT_TRUE(Shown(other->scene().mFetchDataDialog));
  Advance(0.9);
  EXPECT_EQ(completed, 0);  // the rebuild waits a second
  Advance(0.3);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(Shown(other->scene().mFetchDataDialog));
  EXPECT_EQ(other->table().Digest(), game->table().Digest()) << other->table().ToText() << "\n"
                                                             << game->table().ToText();
  ExpectCardsPlaced(*other);
  // The view: the claim, the last passer's marker at the receiver's place for it, its turn.
  EXPECT_EQ(other->scene().mRoundLabel->text, "K");
  const int passer = other->PositionIndexOf(Turn::Turn1);
  EXPECT_EQ(passer, 3);
  EXPECT_TRUE(other->scene().mPlayerPasses[static_cast<size_t>(passer)]->IsShown());
  EXPECT_TRUE(other->isLocalTurn);
  EXPECT_TRUE(Shown(other->scene().mLocalActionButtons));
  EXPECT_EQ(other->mCurrentTurn(), Turn::Turn2);
  EXPECT_LE(other->onlineTimer, kTurnTime);
  EXPECT_TRUE(other->mOngoingRound);
  Advance(3);
  EXPECT_EQ(completed, 1);  // once
}

TEST_F(SnapshotTest, ALayAwaitingItsClaimStaysInItsHandUntilTheClaimArrives) {
  UseLoopback(true);
  StartTable(3, Turn::Turn1, false);
  auto hand = LocalHand();
  Tap(hand[0]->gameObject());
  Tap(hand[1]->gameObject());
  Tap(game->scene().mLayButton);  // the rank picker is up: the lay waits for its claim
  ASSERT_EQ(game->mGameState, GameState::OnBluffCards);
  const std::vector<Card*> laid = game->mOpenCards();
  ASSERT_EQ(laid.size(), 2u);

  GameManager* other = Receiver(3, Turn::Turn3);
  other->RecievedLatestStateData(game->LatestStateData(), {});
  Advance(1.3);
  EXPECT_EQ(other->table().Digest(), game->table().Digest());
  EXPECT_EQ(other->mGameState, GameState::OnBluffCards);
  ASSERT_EQ(other->mOpenCards().size(), 2u);
  for (size_t i = 0; i < laid.size(); ++i) {
    Card* card = other->mOpenCards()[i];
    EXPECT_EQ(card->mUID, laid[i]->mUID);
    EXPECT_EQ(card->gameObject()->parent(), other->GetCardParent(Turn::Turn1));
  }
  // The claim message settles the lay on both tables alike.
  game->OnSelectedBluff("Q");
  other->OnPlayerSelectedBluff("Q");
  Advance(1.1);
  EXPECT_EQ(other->table().Digest(), game->table().Digest());
  EXPECT_EQ(other->mRoundBluffValue(), "Q");
  EXPECT_EQ(other->CardOf(laid[0]->mUID)->gameObject()->parent(), other->scene().mCenterPile);
}

TEST_F(SnapshotTest, ASnapshotWithoutTheTableFieldIsAppliedFromItsFields) {
  UseLoopback(true);
  StartTable(3, Turn::Turn1, false);
  LocalLay(2, "J");
  RemoteLay(Turn::Turn2, 1);
  GameManager* other = Receiver(3, Turn::Turn3);
  std::string snapshot = game->LatestStateData();
  snapshot.erase(snapshot.find("Table:"));
  other->RecievedLatestStateData(snapshot, {});
  Advance(1.3);
  EXPECT_EQ(other->table().Digest(), game->table().Digest()) << other->table().ToText() << "\n"
                                                             << game->table().ToText();
  ExpectCardsPlaced(*other);
  EXPECT_EQ(other->scene().mRoundLabel->text, "J");
}

// A move on its way to the master when it wrote the snapshot reached the receiver first: the
// receiver plays it again on top of the snapshot instead of losing it.
TEST_F(SnapshotTest, MovesTheSnapshotMissedArePlayedAgainOnTop) {
  game->SetNetwork(&quiet_);
  StartTable(3, Turn::Turn3, false);
  GameManager* other = Receiver(3, Turn::Turn2);
  auto layOnBoth = [&](Turn seat) {
    for (GameManager* table : {game, other}) {
      auto hand = CardsIn(table->GetCardParent(seat));
      table->OnRemoteBluff(ConvertOpenCardsToString({hand[0]}), false, seat);
      table->OnPlayerSelectedBluff("K");
    }
    Advance(1.1);
  };
  layOnBoth(Turn::Turn1);
  ASSERT_EQ(other->table(), game->table());
  const std::string snapshot = game->LatestStateData();
  for (GameManager* table : {game, other}) table->OnPlayerSelectedPass();  // Turn2 passes
  ASSERT_EQ(other->table(), game->table());
  other->RecievedLatestStateData(snapshot, {});
  Advance(1.3);
  EXPECT_EQ(other->table(), game->table()) << other->table().ToText() << "\n"
                                           << game->table().ToText();
  EXPECT_EQ(other->movesPlayed(), game->movesPlayed());
  ExpectCardsPlaced(*other);
  EXPECT_EQ(other->mCurrentTurn(), Turn::Turn3);
  // A receiver that never had the snapshot's table takes it as it stands.
  GameManager* stale = Receiver(3, Turn::Turn1);
  stale->RecievedLatestStateData(snapshot, {});
  Advance(1.3);
  EXPECT_EQ(stale->mCurrentTurn(), Turn::Turn2);
  EXPECT_EQ(stale->movesPlayed(), game->movesPlayed() - 1);
}

TEST_F(SnapshotTest, ALayThatArrivedAfterTheSnapshotWasWrittenStillWaitsForItsClaim) {
  game->SetNetwork(&quiet_);
  StartTable(3, Turn::Turn3, false);
  GameManager* other = Receiver(3, Turn::Turn2);
  const std::string snapshot = game->LatestStateData();
  std::vector<Card*> laid;
  for (GameManager* table : {game, other}) {
    auto hand = CardsIn(table->GetCardParent(Turn::Turn1));
    table->OnRemoteBluff(ConvertOpenCardsToString({hand[0], hand[1]}), false, Turn::Turn1);
    laid.push_back(hand[0]);
  }
  other->RecievedLatestStateData(snapshot, {});
  Advance(1.3);
  ASSERT_EQ(other->mOpenCards().size(), 2u);
  EXPECT_EQ(other->mOpenCards()[0], laid[1]);
  EXPECT_EQ(other->mGameState, GameState::OnBluffCards);
  for (GameManager* table : {game, other}) table->OnPlayerSelectedBluff("A");
  Advance(1.1);
  EXPECT_EQ(other->table(), game->table());
  EXPECT_EQ(other->table().pile.size(), 2);
  EXPECT_EQ(other->mRoundBluffValue(), "A");
}

TEST_F(SnapshotTest, ARefusedSnapshotCompletesAtOnceAndChangesNothing) {
  UseLoopback(true);
  StartTable(3, Turn::Turn1, false);
  LocalLay(1, "K");
  const std::string good = game->LatestStateData();
  GameManager* other = Receiver(4, Turn::Turn2);
  const rules::TableState before = other->table();
  for (const std::string& text : {std::string("Turn:0%"), good, good.substr(0, good.size() / 2)}) {
    int completed = 0;
    other->RecievedLatestStateData(text, [&completed] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Shown(other->scene().mFetchDataDialog));
    Advance(1.5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(other->table(), before);
  }
  // The result screen has no fetch dialog over it.
  other->scene().mResultScreen->SetActive(true);
  other->FetchingLatestData();
  EXPECT_FALSE(Shown(other->scene().mFetchDataDialog));
}

}  // namespace
}  // namespace bluff::testing
