// Whole matches between random players, every seat driven through the entry points its moves
// use, checked for the invariants of the rules after every move: all 48 cards in exactly one
// place, lives never rising, a seat always able to act, exactly one winner. A seeded engine and
// a seeded policy replay a match exactly. Online matches (this client as the master, the others'
// moves arriving as their messages would) also let turns run out of time.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "game/scenes/game_scene.h"
#include "game/table/table_invariants.h"
#include "platform/headless/headless_driver.h"
#include "table_fixture.h"

namespace bluff::testing {
namespace {

// What Play hands back. The winner stays Turn::Other when the local client left the table or no
// result was declared, so leftTable has to be read first.
struct MatchResult {
  std::string log;  // one line per move: seat, move, lives after it
  Turn winner = Turn::Other;
  int moves = 0;
  bool leftTable = false;  // the local player timed out twice
};

// One match from deal to result. The engine seed feeds the engine and the policy seed feeds only
// the choice of moves, so either can be varied alone.
class SimulatedMatch {
 public:
  SimulatedMatch(int seats, Turn local, uint64_t engineSeed, uint64_t policySeed,
                 bool online = false)
      : online_(online),
        engine_(engineSeed),
        driver_(engine_),
        policy_(policySeed),
        prefs_(std::filesystem::temp_directory_path() / "bluff_table_sim_prefs.json"),
        scoped_(&prefs_) {
    game_ = BuildGameTable();
    game_->SetMode(ModeForSeats(seats));
    game_->SetLocalSeat(local);
    for (int i = 0; i < 4; ++i) game_->SetSeatStake(i, 10);
    game_->SetAIMode(!online);
    if (online) game_->SetNetwork(&network_);
    // Collects each declared result, not just the latest, so that Play can tell one winner from a
    // result declared twice.
    subscription_ =
        game_->onResultDeclared.Subscribe([this](Turn seat) { winners_.push_back(seat); });
    game_->scene().mDeck->Init();
    game_->scene().mDeck->Shuffle();
    game_->StartGame();
    driver_.SetFastForward(true, 0.25f);
    driver_.Advance(4.5);
  }

  // Stops at a result, at a departure or after maxMoves. The cap turns a match that never ends
  // into a failed expectation instead of a hang.
  MatchResult Play(int maxMoves) {
    MatchResult result;
    std::array<int, 4> lives{};
    for (int i = 0; i < 4; ++i) lives[static_cast<size_t>(i)] = game_->LivesAt(i);
    while (!Over() && result.moves < maxMoves) {
      // Read before the move, because the time advanced below can hand the turn on and the log
      // line must name the seat that acted.
      const Turn seat = game_->mCurrentTurn();
      std::string move;
      // Online about one turn in eight idles. Offline the short circuit skips the draw altogether,
      // so no policy number is spent here.
      if (online_ && Pick(8) == 0) {
        move = Idle(seat);  // the seat lets its time run out, maybe with a lay left unsettled
      } else {
        move = game_->LocalSeatIs(seat) ? LocalMove() : RemoteMove(seat);
      }
      if (move.empty()) {
        ADD_FAILURE() << "seat " << ToInt(seat) << " cannot act\n" << result.log;
        break;
      }
      // The prefix test matches both "idle" and "idle-after-lay"; those get the long wait that
      // runs the turn clock out.
      driver_.Advance(move.rfind("idle", 0) == 0 ? 31 : 2.6);
      ++result.moves;
      std::ostringstream line;
      line << ToInt(seat) << ' ' << move;
      for (int i = 0; i < game_->GetMaxPlayers(); ++i) {
        const int now = game_->LivesAt(i);
        // Each reading becomes the next bound: after 3 then 2, a reading of 3 fails against 2,
        // although it is no higher than the starting value.
        EXPECT_LE(now, lives[static_cast<size_t>(i)]) << "lives rose at position " << i;
        lives[static_cast<size_t>(i)] = now;
        line << ' ' << now;
      }
      result.log += line.str() + '\n';
      // A second local timeout takes this client off the table as it stands.
      if (network_.left == 0 && !CheckCardsAccountedFor()) {
        ADD_FAILURE() << "after\n" << result.log;
        break;
      }
    }
    driver_.Advance(2);
    result.leftTable = network_.left > 0;
    if (result.leftTable) return result;  // timed out twice: this client is off the table
    // EXPECT and not ASSERT, since gtest's fatal assertions return without a value and cannot be
    // used in a method that returns a result.
    EXPECT_TRUE(Over()) << "no winner after " << result.moves << " moves";
    EXPECT_EQ(winners_.size(), 1u);
    if (!winners_.empty()) result.winner = winners_.front();
    return result;
  }

 private:
  bool Over() const { return game_->scene().mResultScreen->activeSelf() || network_.left > 0; }

  // Lays cards without settling them, or nothing at all, then lets the clock run out.
  std::string Idle(Turn seat) {
    auto hand = CardsIn(game_->GetCardParent(seat));
    // A lay can be left unsettled only at the start of a round, from a hand with cards, while no
    // opponent's hand is empty. Otherwise the seat just waits.
    const bool firstLay = game_->mOpenCards().empty() && !hand.empty() && OpponentsHoldCards(seat);
    if (!firstLay || Pick(2) == 0) return "idle";
    if (game_->LocalSeatIs(seat)) {
      hand.front()->OnToggleCard();
      game_->OnBluff();  // the picker opens and is left open
    } else {
      // No OnPlayerSelectedBluff follows, so the lay is still without a claim when the time runs
      // out.
      game_->OnRemoteBluff(ConvertOpenCardsToString({hand.front()}), false, seat);
    }
    return "idle-after-lay";
  }

  // Returns a copy of the list in child order, skipping children without a Card. Callers can move
  // cards between containers while walking it.
  static std::vector<Card*> CardsIn(const engine::GameObject* container) {
    std::vector<Card*> cards;
    for (size_t i = 0; i < container->childCount(); ++i)
      if (auto* card = container->GetChild(i)->GetComponent<Card>()) cards.push_back(card);
    return cards;
  }

  // Reports the failure and also returns false, so that Play stops at the first move that breaks
  // the count.
  bool CheckCardsAccountedFor() const {
    if (auto broken = TableInvariants(*game_).CheckCards()) {
      ADD_FAILURE() << *broken;
      return false;
    }
    // Counts cards by where they hang in the scene, independently of the table's own lists. With
    // two seats that is 12 + 12 in the hands and 24 in the deck at the deal.
    size_t total = CardsIn(game_->scene().mCenterPile).size() +
                   CardsIn(game_->scene().mDeck->gameObject()).size();
    for (auto* hand : {game_->scene().mPlayer1Hand, game_->scene().mPlayer2Hand,
                       game_->scene().mPlayer3Hand, game_->scene().mPlayer4Hand})
      total += CardsIn(hand).size();
    EXPECT_EQ(total, 48u);
    EXPECT_EQ(CardsIn(game_->scene().mCenterPile).size(), game_->mCenterCards().size());
    return total == 48u &&
           CardsIn(game_->scene().mCenterPile).size() == game_->mCenterCards().size();
  }

  // Uniform over 0 to n - 1, so n must be at least 1; callers rule out empty lists first. The
  // standard leaves the distribution's algorithm to the library, so logs are comparable within one
  // build, not across platforms.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(policy_); }

  // False as soon as one other seat's container is empty, which rules out a lay in Idle and
  // RemoteMove.
  bool OpponentsHoldCards(Turn seat) const {
    for (int s = 0; s < game_->GetMaxPlayers(); ++s) {
      const Turn other = ToTurn(s);
      if (other == seat) continue;
      if (game_->GetCardParent(other)->childCount() == 0) return false;
    }
    return true;
  }

  // Takes its options from the buttons on screen, so the table itself decides what is legal. An
  // empty string tells Play that the seat cannot act.
  std::string LocalMove() {
    std::vector<std::string> options;
    if (game_->scene().mLayButton->activeInHierarchy()) options.push_back("lay");
    if (game_->scene().mPassButton->activeInHierarchy()) options.push_back("pass");
    if (game_->scene().mCallButton->activeInHierarchy()) options.push_back("call");
    if (options.empty()) return {};
    const std::string move = options[static_cast<size_t>(Pick(static_cast<int>(options.size())))];
    if (move == "lay") {
      auto hand = CardsIn(game_->scene().mPlayer1Hand);
      // Between one and six cards, never more than the hand holds: with three cards left, Pick(3)
      // gives 0 to 2 and n is 1 to 3.
      const int n = 1 + Pick(std::min<int>(6, static_cast<int>(hand.size())));
      for (int i = 0; i < n; ++i) hand[static_cast<size_t>(i)]->OnToggleCard();
      game_->OnBluff();
      // A rank is chosen only if the lay now waits for its claim. It is drawn without looking at
      // the cards, so both true and false claims occur.
      if (game_->mGameState == GameState::OnBluffCards)
        game_->OnSelectedBluff(std::string(kRanks[static_cast<size_t>(Pick(6))]));
    } else if (move == "pass") {
      game_->OnPass();
    } else {
      game_->OnOpenBluff();
      game_->OnOpenSlotTapped(Pick(static_cast<int>(game_->mOpenCards().size())));
    }
    return move;
  }

  // Works out the legal moves from the table's state, then makes the calls that the seat's
  // messages would trigger.
  std::string RemoteMove(Turn seat) {
    auto hand = CardsIn(game_->GetCardParent(seat));
    if (hand.empty()) {  // what the computer player does on an empty hand
      game_->ShowResultAfterDelay("empty hand", seat, game_->GetMaxPlayers());
      return "empty";
    }
    // A seat may not pass on or call its own lay, so open cards count here only if another seat
    // laid them.
    const bool othersLay = !game_->mOpenCards().empty() && game_->mOpenCardsTurn() != seat;
    std::vector<std::string> options;
    if (OpponentsHoldCards(seat)) options.push_back("lay");
    if (othersLay && !game_->mCenterCards().empty()) options.push_back("pass");
    if (othersLay) options.push_back("call");
    if (options.empty()) return {};
    const std::string move = options[static_cast<size_t>(Pick(static_cast<int>(options.size())))];
    if (move == "lay") {
      const int n = 1 + Pick(std::min<int>(6, static_cast<int>(hand.size())));
      std::vector<Card*> lay(hand.begin(), hand.begin() + n);
      // Must be read before OnRemoteBluff: it asks whether the round had open cards before this
      // lay.
      const bool claimed = !game_->mOpenCards().empty();
      game_->OnRemoteBluff(ConvertOpenCardsToString(lay), claimed, seat);
      // Online the master (this client) resends the round's claim itself.
      if (!(online_ && claimed))
        game_->OnPlayerSelectedBluff(claimed ? game_->mRoundBluffValue()
                                             : std::string(kRanks[static_cast<size_t>(Pick(6))]));
    } else if (move == "pass") {
      game_->OnPlayerSelectedPass();
    } else {
      game_->ShowOpenCards();
      // Bounded by the open cards, not by the number of slots in the view, so that the pick lands
      // on a card of the lay.
      const int k = Pick(static_cast<int>(game_->mOpenCards().size()));
      const OpenViewCard* slot = game_->scene().mCardsInOpenView[static_cast<size_t>(k)];
      // The caller is right if the revealed rank is not the claimed one: with a claim of "K", a
      // "Q" makes this true and a "K" makes it false.
      const bool right = slot->RankText() != game_->mRoundBluffValue();
      game_->OnOpen(right);
      game_->RemoteOpenIndex(slot->mUID, game_->mRoundCardCount, right);
    }
    return move;
  }

  bool online_;
  engine::Engine engine_;
  platform::HeadlessDriver driver_;
  std::mt19937_64 policy_;
  engine::PrefsStore prefs_;
  // Holds a pointer to prefs_, so it must stay declared after it; members are destroyed in reverse
  // order.
  engine::ScopedPrefsStore scoped_;
  GameManager* game_ = nullptr;
  LoopbackNetwork network_{game_};
  engine::Subscription subscription_;
  std::vector<Turn> winners_;
};

TEST(TableSimulation, RandomMatchesKeepTheRulesInvariants) {
  for (int seats : {2, 3, 4}) {
    for (uint64_t seed = 1; seed <= 25; ++seed) {
      SCOPED_TRACE(::testing::Message() << seats << " seats, seed " << seed);
      // Moves the local player around the table: with three seats, seeds 1, 2 and 3 give seats 1,
      // 2 and 0.
      const Turn local = ToTurn(static_cast<int>(seed % static_cast<uint64_t>(seats)));
      SimulatedMatch match(seats, local, seed, seed * 7919);
      const MatchResult result = match.Play(600);
      EXPECT_NE(result.winner, Turn::Other);
      // Stops at the first bad match, so the report carries one seat count and seed to replay.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(TableSimulation, OnlineMatchesWithTimeoutsKeepTheRulesInvariants) {
  int left = 0;
  for (int seats : {2, 3, 4}) {
    for (uint64_t seed = 1; seed <= 25; ++seed) {
      SCOPED_TRACE(::testing::Message() << seats << " seats, seed " << seed);
      const Turn local = ToTurn(static_cast<int>(seed % static_cast<uint64_t>(seats)));
      SimulatedMatch match(seats, local, seed, seed * 104729, /*online=*/true);
      const MatchResult result = match.Play(600);
      left += result.leftTable ? 1 : 0;
      if (!result.leftTable) {
        EXPECT_NE(result.winner, Turn::Other);
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GT(left, 0);  // some matches did reach a second local timeout
  // There are 3 x 25 = 75 matches, so at least one must also have been played to a winner.
  EXPECT_LT(left, 75);
}

TEST(TableSimulation, SameSeedsReplayTheSameMatch) {
  // The match is a temporary that is destroyed at the end of this statement, so the two runs never
  // exist side by side.
  const MatchResult first = SimulatedMatch(4, Turn::Turn2, 99, 5).Play(600);
  const MatchResult second = SimulatedMatch(4, Turn::Turn2, 99, 5).Play(600);
  EXPECT_EQ(first.log, second.log);
  EXPECT_EQ(first.winner, second.winner);
  // Only the engine seed differs here. An equal log would mean that it had no influence on the
  // match.
  const MatchResult other = SimulatedMatch(4, Turn::Turn2, 100, 5).Play(600);
  EXPECT_NE(first.log, other.log);
}

}  // namespace
}  // namespace bluff::testing
