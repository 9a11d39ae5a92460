#pragma once
// A whole table on the fake clock: the game scene's table objects, a prefs store in a temporary
// folder, and helpers that act the way a player's taps do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "engine/ui/event_system.h"
#include "game/scenes/game_scene.h"
#include "support/engine_fixture.h"
#include "support/temp_prefs.h"

namespace bluff::testing {

// Plays the network's part for one client: messages to all run this client's handler at once,
// the way the room service delivers the sender's own copy; messages to others go nowhere.
class LoopbackNetwork : public ITableNetwork {
 public:
  explicit LoopbackNetwork(GameManager*& game, bool master = true) : game_(game), master_(master) {}
  bool IsConnected() const override { return true; }
  bool IsMasterClient() const override { return master_; }
  void SendBluffCards(const std::string& cards, bool claimed, Turn seat, bool) override {
    sent.push_back("OnBluffCards$" + cards + "$" + (claimed ? "True" : "False") + "$" +
                   std::to_string(ToInt(seat)));
    game_->OnRemoteBluff(cards, claimed, seat, [this] { ++completed; });
  }
  void SendSelectedBluff(const std::string& rank) override {
    sent.push_back("SelectedBluff$" + rank);
    game_->OnPlayerSelectedBluff(rank, [this] { ++completed; });
  }
  void SendPass() override {
    sent.push_back("Pass$0");
    game_->OnPlayerSelectedPass([this] { ++completed; });
  }
  void SendEndRound(Turn seat) override {
    sent.push_back("EndRoundForPlayer$" + std::to_string(ToInt(seat)));
    game_->EndRoundForPlayer(seat, [this] { ++completed; });
  }
  void SendShowOpen() override { sent.push_back("ShowOpenCards$0"); }
  void SendDeclareWinner(Turn seat) override {
    sent.push_back("DeclareGameWinner$" + std::to_string(ToInt(seat)));
  }
  void SendOpen(bool right) override {
    sent.push_back(std::string("OnOpen$") + (right ? "True" : "False"));
  }
  void SendOpenIndex(int uid, int count, bool right) override {
    sent.push_back("RemoteOpenIndex$" + std::to_string(uid) + "$" + std::to_string(count) + "$" +
                   (right ? "True" : "False"));
  }
  void LeaveAfterTimeouts() override { ++left; }

  std::vector<std::string> sent;
  int completed = 0;
  int left = 0;

 private:
  GameManager*& game_;
  bool master_;
};

class TableTest : public testsupport::EngineTest {
 protected:
  TableTest() : prefs_("bluff_table") {
    events_.Install(engine());
    game = BuildGameTable();
  }
  ~TableTest() override { DestroyEngine(); }

  // Deals a table and runs to the first turn, with the match live.
  void StartTable(int seats, Turn local, bool offline = true, int stake = 100) {
    game->SetMode(ModeForSeats(seats));
    game->SetLocalSeat(local);
    game->SetAIMode(offline);
    for (int i = 0; i < 4; ++i) {
      game->scene().mProfileNames[static_cast<size_t>(i)]->text = "P" + std::to_string(i + 1);
      game->SetSeatStake(i, stake);
    }
    game->scene().mDeck->Init();
    game->scene().mDeck->Shuffle();
    game->StartGame();
    FastForward(true, 0.25f);
    Advance(4.5);
  }

  // Sets up a position the way a snapshot puts one on the table: the edit is made to a copy of
  // the table's value, which must stay sound, and the cards then go where it says.
  template <class Edit>
  void EditTable(Edit edit) {
    rules::TableState table = game->table();
    edit(table);
    const char* unsound = table.Validate();
    ASSERT_EQ(unsound, nullptr) << unsound;
    game->RestoreTable(table);
  }
  static size_t SeatIndex(Turn seat) { return static_cast<size_t>(ToInt(seat)); }
  void SetLives(Turn seat, int lives) {
    EditTable([&](rules::TableState& t) {
      t.lives[SeatIndex(seat)] = static_cast<int8_t>(lives);
      t.out[SeatIndex(seat)] = lives == 0;
    });
  }
  void SetLivesAt(int index, int lives) { SetLives(game->SeatAtPosition(index), lives); }
  void SetTurn(Turn seat) {
    EditTable([&](rules::TableState& t) { t.turn = static_cast<int8_t>(ToInt(seat)); });
  }
  void SetClaim(const std::string& rank) {
    EditTable([&](rules::TableState& t) { t.rank = static_cast<int8_t>(rules::ParseRank(rank)); });
  }
  // The round's pile goes out of play: the next lay opens a new round.
  void ClearRound() {
    EditTable([&](rules::TableState& t) {
      t.discard.append(t.pile);
      t.pile.clear();
      t.lastLay.clear();
      t.lastLaySeat = rules::kNoSeat;
      t.rank = rules::kNoRank;
    });
  }
  // All but the first `keep` cards of a seat's hand go out of play.
  void KeepCards(Turn seat, int keep) {
    EditTable([&](rules::TableState& t) {
      rules::CardList& hand = t.hands[SeatIndex(seat)];
      rules::CardList kept;
      for (int i = 0; i < hand.size(); ++i) (i < keep ? kept : t.discard).push_back(hand[i]);
      hand = kept;
    });
  }
  // Puts the cards into a seat's hand, each in exchange for one the seat held, so every place
  // keeps its count.
  void GiveCards(Turn seat, std::vector<int> uids) {
    EditTable([&](rules::TableState& t) {
      rules::CardList& hand = t.hands[SeatIndex(seat)];
      std::vector<rules::CardList*> places = {&t.stock, &t.pile, &t.discard};
      for (auto& other : t.hands) places.push_back(&other);
      for (int uid : uids) {
        if (hand.contains(uid)) continue;
        int swap = -1;
        for (rules::CardId held : hand)
          if (std::find(uids.begin(), uids.end(), held) == uids.end()) swap = held;
        for (rules::CardList* place : places) {
          const int at = place->index_of(uid);
          if (at < 0) continue;
          rules::CardList replaced;
          for (int i = 0; i < place->size(); ++i) replaced.push_back(i == at ? swap : (*place)[i]);
          *place = replaced;
          break;
        }
        hand.erase(swap);
        hand.push_back(static_cast<rules::CardId>(uid));
      }
    });
  }
  // `seat` has just laid `card` (from its hand) claiming `rank`.
  void SetLastLay(Turn seat, Card* card, const std::string& rank) {
    EditTable([&](rules::TableState& t) {
      t.hands[SeatIndex(seat)].erase(card->mUID);
      t.pile.push_back(static_cast<rules::CardId>(card->mUID));
      t.lastLay = {card->mUID};
      t.lastLaySeat = static_cast<int8_t>(ToInt(seat));
      t.rank = static_cast<int8_t>(rules::ParseRank(rank));
    });
  }

  engine::GameObject* Find(const std::string& path) const {
    engine::GameObject* found = game->gameObject()->FindChild(path);
    EXPECT_NE(found, nullptr) << path;
    return found;
  }
  // A tap through the event system, in the next frame. Returns whether the object's button was
  // the one under the pointer and took it.
  bool Tap(engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    const engine::Rect rect = object->transform().WorldRect();
    engine::Vec2 point = rect.Center();
    // In a hand only a card's left edge shows from under the next card.
    if (object->GetComponent<Card>()) point = {rect.x + 6, rect.y + rect.h / 2};
    engine::GameObject* hit = events_.Raycast(point);
    while (hit && !hit->GetComponent<engine::Button>()) hit = hit->parent();
    auto* button = hit ? hit->GetComponent<engine::Button>() : nullptr;
    const bool reached = hit == object && button->IsInteractable();
    events_.QueueTap(point);
    Frame();
    return reached;
  }
  bool TapRank(const std::string& rank) {
    return Tap(Find("RankPicker/Dialog/Ranks/Rank_" + rank));
  }
  bool TapSlot(int k) { return Tap(Find("CallWindow/Dialog/Slots/Slot" + std::to_string(k + 1))); }
  static bool Shown(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
  }

  static std::vector<Card*> CardsIn(const engine::GameObject* container) {
    std::vector<Card*> cards;
    for (size_t i = 0; i < container->childCount(); ++i)
      if (auto* card = container->GetChild(i)->GetComponent<Card>()) cards.push_back(card);
    return cards;
  }
  std::vector<Card*> LocalHand() const { return CardsIn(game->scene().mPlayer1Hand); }

  // The local player selects the first n cards and lays them, choosing `rank` if asked; then the
  // cards settle.
  void LocalLay(int n, const std::string& rank = "K") {
    auto hand = LocalHand();
    for (int i = 0; i < n; ++i) EXPECT_TRUE(Tap(hand[static_cast<size_t>(i)]->gameObject()));
    EXPECT_TRUE(Tap(game->scene().mLayButton));
    if (Shown(game->scene().mBluffWindow)) {
      EXPECT_TRUE(TapRank(rank));
    }
    Advance(1.1);  // the picker slides out
  }
  // Another seat lays its first n cards, as its messages would arrive, and the cards settle.
  void RemoteLay(Turn seat, int n, const std::string& rank = "K") {
    ASSERT_EQ(game->mCurrentTurn(), seat);
    auto hand = CardsIn(game->GetCardParent(seat));
    std::vector<Card*> lay(hand.begin(), hand.begin() + n);
    const bool claimed = !game->mOpenCards().empty();
    game->OnRemoteBluff(ConvertOpenCardsToString(lay), claimed, seat);
    game->OnPlayerSelectedBluff(claimed ? game->mRoundBluffValue() : rank);
    Advance(1.1);
  }
  void RemotePass(Turn seat) {
    ASSERT_EQ(game->mCurrentTurn(), seat);
    game->OnPlayerSelectedPass();
  }
  // Another seat calls and turns slot k.
  void RemoteCall(Turn seat, int k) {
    ASSERT_EQ(game->mCurrentTurn(), seat);
    game->ShowOpenCards();
    const OpenViewCard* slot = game->scene().mCardsInOpenView[static_cast<size_t>(k)];
    const bool right = slot->RankText() != game->mRoundBluffValue();
    game->OnOpen(right);
    game->RemoteOpenIndex(slot->mUID, game->mRoundCardCount, right);
  }

  // This client on a network that hands every message to all straight back to this table.
  LoopbackNetwork& UseLoopback(bool master = true) {
    loopback_ = std::make_unique<LoopbackNetwork>(game, master);
    game->SetNetwork(loopback_.get());
    return *loopback_;
  }

  GameManager* game = nullptr;
  engine::EventSystem events_;
  std::unique_ptr<LoopbackNetwork> loopback_;

 private:
  testsupport::TempPrefs prefs_;  // outlives the engine, which the destructor ends first
};

}  // namespace bluff::testing
