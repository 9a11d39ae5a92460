// The pack, dealing, sorting, the local selection and the lay strings.
#include <set>

#include "table_fixture.h"

namespace bluff::testing {
namespace {

// Follows the pack from Init through shuffle, deal, sort and tap selection to the comma-separated
// strings that carry laid cards. Tests that pick cards by number call mDeck->Init() themselves,
// because straight after it a card's index in mCards equals its uid; tests that need filled hands
// let StartTable deal. Shuffling changes that order and leaves the uids alone. Selection state
// lives in two places that have to agree, the card's own toggle flag and the game's
// mCardsForRound.
TEST(CardValues, ShownRanksFollowTheValueTable) {
  // Two values share each rank, so half the value, rounded down, picks the rank: 7 gives 3, the Q.
  // A suit ends at 11, and larger values such as 12 and 40 still show A.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "9"}, {1, "9"}, {2, "10"}, {3, "10"}, {4, "J"},  {5, "J"},  {6, "Q"},
      {7, "Q"}, {8, "K"}, {9, "K"},  {10, "A"}, {11, "A"}, {12, "A"}, {40, "A"}};
  for (const auto& [value, shown] : cases) EXPECT_EQ(Card::GetDisplayValue(value), shown) << value;
}

using PackTest = TableTest;

TEST_F(PackTest, InitGivesEveryCardItsIdentity) {
  game->scene().mDeck->Init();
  const auto& cards = game->scene().mDeck->mCards;
  ASSERT_EQ(cards.size(), 48u);
  // A uid is twelve times the suit plus the value: 13 is 12 + 1, the second 9 of Heart; 30 is 24 +
  // 6, a Q of Diamond; 47 is 36 + 11, the last A of Club.
  EXPECT_EQ(cards[13]->gameObject()->name(), "Heart-9");
  EXPECT_EQ(cards[13]->mUID, 13);
  EXPECT_EQ(cards[47]->gameObject()->name(), "Club-A");
  EXPECT_EQ(cards[0]->gameObject()->name(), "Spade-9");
  EXPECT_EQ(cards[30]->gameObject()->name(), "Diamond-Q");
  EXPECT_EQ(cards[0]->mCardValue->color, game->scene().mDeck->mBlackColor);
  EXPECT_EQ(cards[20]->mCardValue->color, game->scene().mDeck->mRedColor);
  // The second house image depends on the rank: a Q takes the card's own QSprite, a 9 the picture
  // of its suit.
  EXPECT_EQ(cards[30]->mHouseSprite2->sprite, cards[30]->QSprite);
  EXPECT_EQ(cards[0]->mHouseSprite2->sprite, "Cards/suit_spade");
  EXPECT_EQ(cards[12]->mCardFront->sprite, "Cards/card_12");
  std::map<std::string, int> perRank;
  for (Card* card : cards) {
    EXPECT_TRUE(card->IsFaceDown());
    ++perRank[card->mValue];
  }
  // Four suits with two cards of each rank make eight, and six ranks of eight make the 48.
  for (auto rank : kRanks) EXPECT_EQ(perRank[std::string(rank)], 8) << rank;
}

TEST_F(PackTest, ShuffleKeepsUidsAndReplaysWithTheSameSeed) {
  auto orderAfterShuffle = [this](uint64_t seed) {
    // Seeding comes right before the shuffle, so the order depends only on the seed and on the
    // order the pack had. That is why the pack is rebuilt before each later call.
    engine().random().Seed(seed);
    game->scene().mDeck->Shuffle();
    std::vector<int> uids;
    for (Card* card : game->scene().mDeck->mCards) uids.push_back(card->mUID);
    return uids;
  };
  game->scene().mDeck->Init();
  const auto first = orderAfterShuffle(7);
  game->scene().mDeck->Destroy();
  game->scene().mDeck->Init();
  EXPECT_EQ(orderAfterShuffle(7), first);
  // 48 different uids show that the shuffle neither lost nor doubled a card.
  EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 48u);
  game->scene().mDeck->Destroy();
  game->scene().mDeck->Init();
  EXPECT_NE(orderAfterShuffle(8), first);
}

TEST_F(PackTest, DealingFillsOnlyTheSeatsOfTheMode) {
  for (int seats : {2, 3, 4}) {
    SCOPED_TRACE(seats);
    game->scene().mDeck->Destroy();
    Frame();
    StartTable(seats, Turn::Turn1);
    int dealt = 0;
    for (int index = 0; index < seats; ++index) {
      dealt += static_cast<int>(game->HandAtPosition(index)->childCount());
      EXPECT_EQ(game->HandAtPosition(index)->childCount(), 12u);
    }
    EXPECT_EQ(dealt, 12 * seats);
    // Undealt cards stay under the deck object: 24 with two seats, 12 with three, none with four.
    EXPECT_EQ(CardsIn(game->scene().mDeck->gameObject()).size(),
              static_cast<size_t>(48 - 12 * seats));
    for (Card* card : LocalHand()) EXPECT_FALSE(card->IsFaceDown());
    for (Card* card : CardsIn(game->HandAtPosition(1))) EXPECT_TRUE(card->IsFaceDown());
  }
}

TEST_F(PackTest, SortingOrdersRanksAndKeepsTiesStable) {
  game->scene().mDeck->Init();
  auto& cards = game->scene().mDeck->mCards;
  // "A", "9", "K", "9": uids 10, 0, 8, 1
  for (int uid : {10, 0, 8, 1})
    cards[static_cast<size_t>(uid)]->gameObject()->SetParent(game->scene().mPlayer1Hand);
  game->SortHand();
  std::vector<int> order;
  for (Card* card : LocalHand()) order.push_back(card->mUID);
  // Uids 0 and 1 are both 9s and entered the hand in that order, so a stable sort keeps 0 first;
  // the K (8) and the A (10) follow.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 8, 10}));
  EXPECT_EQ(game->scene().mHandCountLabels[0]->text, "4");
}

TEST_F(PackTest, LocalHandIsSortedAfterTheDeal) {
  StartTable(2, Turn::Turn1);
  int last = -1;
  for (Card* card : LocalHand()) {
    // Equal neighbours are allowed because a rank occurs eight times in the pack; the start at -1
    // lets the first card pass.
    EXPECT_GE(RankIndex(card->mValue), last);
    last = RankIndex(card->mValue);
  }
}

TEST_F(PackTest, SelectionHoldsAtMostSixCards) {
  StartTable(2, Turn::Turn1);
  auto hand = LocalHand();
  for (int i = 0; i < 6; ++i) Tap(hand[static_cast<size_t>(i)]->gameObject());
  EXPECT_EQ(game->mCardsForRound.size(), 6u);
  EXPECT_EQ(hand[0]->Tint(), Card::ColorGrey);
  Tap(hand[6]->gameObject());
  EXPECT_EQ(game->mCardsForRound.size(), 6u);
  // A refused card must keep its flag down, or it would count as selected while missing from
  // mCardsForRound.
  EXPECT_FALSE(hand[6]->mToggleFlag);
  EXPECT_TRUE(Shown(game->scene().mSixCardLimitWindow));
  EXPECT_FALSE(Tap(hand[2]->gameObject()));  // the window takes the taps until it is closed
  EXPECT_EQ(game->mCardsForRound.size(), 6u);
  EXPECT_TRUE(Tap(Find("SixCardLimitWindow/Dialog/OkButton")));
  EXPECT_FALSE(Shown(game->scene().mSixCardLimitWindow));
  EXPECT_TRUE(Tap(hand[2]->gameObject()));  // deselect one, then another fits
  EXPECT_EQ(hand[2]->Tint(), Card::ColorWhite);
  Tap(hand[6]->gameObject());
  EXPECT_EQ(game->mCardsForRound.size(), 6u);
  EXPECT_TRUE(hand[6]->mToggleFlag);
}

TEST_F(PackTest, TapsOutsideTheLocalTurnOrOnFaceDownCardsChangeNothing) {
  StartTable(2, Turn::Turn1);
  LocalLay(1, "Q");  // now the opponent's turn
  ASSERT_FALSE(game->isLocalTurn);
  Tap(LocalHand()[0]->gameObject());
  EXPECT_TRUE(game->mCardsForRound.empty());
  EXPECT_FALSE(LocalHand()[0]->mToggleFlag);
  Card* faceDown = CardsIn(game->scene().mPlayer3Hand)[0];
  RemoteLay(Turn::Turn2, 1);
  ASSERT_TRUE(game->isLocalTurn);
  // It is the local turn again, so the refusal cannot come from the turn check.
  Tap(faceDown->gameObject());
  EXPECT_TRUE(game->mCardsForRound.empty());
}

TEST_F(PackTest, LayStringsRoundTripAndSkipWhatIsNoCard) {
  game->scene().mDeck->Init();
  auto& cards = game->scene().mDeck->mCards;
  // Every uid is followed by a comma, the last one too, and the parser relies on that comma to
  // accept an entry.
  EXPECT_EQ(ConvertOpenCardsToString({cards[5], cards[17], cards[33]}), "5,17,33,");
  EXPECT_EQ(ConvertOpenCardsToString({}), "");
  const std::vector<std::pair<std::string, std::vector<int>>> cases = {
      {"0,47,", {0, 47}},
      {"5,17,", {5, 17}},
      {"", {}},
      {"5,99,17,", {5, 17}},                   // unknown uid skipped
      {"5,x,-1,17,", {5, 17}},                 // malformed entries skipped
      {"5,17", {5}},                           // what follows the last comma is no card
      {"3,3,", {3}},                           // a card is laid once
      {"1,2,3,4,5,6,7,", {1, 2, 3, 4, 5, 6}},  // at most six
  };
  for (const auto& [text, uids] : cases) {
    std::vector<int> got;
    for (Card* card : game->scene().mDeck->ParseCardList(text)) got.push_back(card->mUID);
    EXPECT_EQ(got, uids) << text;
  }
}

}  // namespace
}  // namespace bluff::testing
