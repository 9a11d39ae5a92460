// The worked round of a three-seat table, played by hand on three clients: the job texts every
// client runs are exactly the protocol's.
#include <gtest/gtest.h>

#include <algorithm>

#include "online_fixture.h"

namespace bluff::testing {
namespace {

// The table with `uids` in the seat's hand, each in exchange for a card the seat held.
rules::TableState WithCards(rules::TableState t, int seat, const std::vector<int>& uids) {
  rules::CardList& hand = t.hands[static_cast<size_t>(seat)];
  for (int uid : uids) {
    if (hand.contains(uid)) continue;
    int swap = -1;
    for (rules::CardId held : hand)
      if (std::find(uids.begin(), uids.end(), held) == uids.end()) swap = held;
    std::vector<rules::CardList*> places = {&t.stock, &t.pile, &t.discard};
    for (auto& other : t.hands) places.push_back(&other);
    for (rules::CardList* place : places) {
      if (!place->contains(uid) || place == &hand) continue;
      rules::CardList replaced;
      for (rules::CardId id : *place) replaced.push_back(id == uid ? swap : id);
      *place = replaced;
    }
    rules::CardList kept;
    for (rules::CardId id : hand) kept.push_back(id == swap ? static_cast<rules::CardId>(uid) : id);
    hand = kept;
  }
  return t;
}

TEST_F(OnlineTest, TheWorkedRoundRunsExactlyTheProtocolsJobTexts) {
  for (int i = 0; i < 3; ++i) Add(3, true, /*autoPlay=*/false);
  OnlineClient& turn1 = *clients_[0];
  OnlineClient& turn2 = *clients_[1];
  OnlineClient& turn3 = *clients_[2];
  ASSERT_TRUE(PumpUntil(
      All(), [&] { return Everyone([](OnlineClient& c) { return c.game().mIsInMatch; }); }, 40000));
  // Turn2 is to begin a round holding the cards 5 and 17 (both jacks), on every client alike.
  rules::TableState position = turn1.Get<rules::TableState>([&] {
    return WithCards(turn1.game().table(), 1, {5, 17});
  });
  position.turn = 1;
  ASSERT_EQ(position.Validate(), nullptr);
  std::vector<size_t> before;
  for (OnlineClient* c : All()) {
    c->Do([&] { c->game().RestoreTable(position); });
    before.push_back(c->Get<size_t>([&] { return c->rooms().jobsRun().size(); }));
  }

  turn2.Do([&] {
    GameManager& game = turn2.game();
    game.OnSelectCardsForRound(game.CardOf(5));
    game.OnSelectCardsForRound(game.CardOf(17));
    game.OnBluff();
    game.OnSelectedBluff("Q");
  });
  ASSERT_TRUE(PumpUntil(
      All(), [&] { return Everyone([](OnlineClient& c) { return c.game().table().turn == 2; }); },
      20000));
  turn3.Do([&] { turn3.game().OnPass(); });
  ASSERT_TRUE(PumpUntil(
      All(), [&] { return Everyone([](OnlineClient& c) { return c.game().table().turn == 0; }); },
      20000));
  turn1.Do([&] { turn1.game().OnOpenBluff(); });
  turn1.Frames(2);
  turn1.Do([&] {
    const auto& slots = turn1.game().scene().mCardsInOpenView;
    for (int k = 0; k < 2; ++k)
      if (slots[static_cast<size_t>(k)]->mUID == 17) turn1.game().OnOpenSlotTapped(k);
  });
  // The caller was right: Turn2 bluffed and loses a life on every table.
  ASSERT_TRUE(PumpUntil(
      All(),
      [&] { return Everyone([](OnlineClient& c) { return c.game().table().lives[1] == 2; }); },
      20000));
  PumpUntil(
      All(), [] { return false; }, 200);  // the last jobs settle

  const std::vector<std::string> everyone = {"OnBluffCards$5,17,$False$1", "SelectedBluff$Q",
                                             "Pass$0"};
  std::vector<std::string> notCaller = everyone;
  notCaller.insert(notCaller.end(),
                   {"ShowOpenCards$0", "OnOpen$True", "RemoteOpenIndex$17$2$True"});
  const std::vector<std::vector<std::string>> expected = {everyone, notCaller, notCaller};
  for (size_t i = 0; i < 3; ++i) {
    OnlineClient& c = *clients_[i];
    const auto run = c.Get<std::vector<std::string>>([&] { return c.rooms().jobsRun(); });
    EXPECT_EQ(std::vector<std::string>(run.begin() + static_cast<long>(before[i]), run.end()),
              expected[i])
        << c.options().name;
    EXPECT_TRUE(c.Get<bool>([&] { return c.rooms().refusals().empty(); })) << c.options().name;
    EXPECT_EQ(Digest(c), Digest(turn1));
  }
}

}  // namespace
}  // namespace bluff::testing
