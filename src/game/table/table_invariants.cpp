/*
 * Checks a running match by comparing the rules' table value with the scene's objects and with
 * what earlier calls recorded. Check runs the card, life and computer-move tests in that order and
 * returns the first failure as text, so a failure early on leaves the later records untouched
 * until the next call. The records hold only the last sample, so Check has to be called repeatedly
 * through a match, with game time that never runs backwards. CheckCards records nothing.
 */
#include "game/table/table_invariants.h"

#include <algorithm>

#include "engine/services/player_prefs.h"
#include "game/account/player_profile.h"
#include "game/rules/computer_policy.h"
#include "game/rules/invariants.h"

namespace bluff {
namespace {

// Messages count positions from one: index 2 reads "position 3".
std::string Position(int index) {
  return "position " + std::to_string(index + 1);
}

}  // namespace

TableInvariants::TableInvariants(const GameManager& game) : game_(game) {}

std::optional<std::string> TableInvariants::CheckCards() const {
  const rules::TableState& table = game_.table();
  if (table.phase == rules::Phase::Deal) return std::nullopt;
  // The value itself is tested first, so the objects are compared only with a table that passed.
  if (auto broken = rules::CheckPosition(table)) return "the table: " + *broken;
  const Deck* deck = game_.scene().mDeck;
  if (!deck || deck->mCards.size() != static_cast<size_t>(kPackSize))
    return std::string("the pack is not the table's 48 cards");
  // The deal is a timed sequence: the cards fly out of the deck until the match goes live.
  if (!game_.mIsInMatch && !game_.IsResultDeclared()) return std::nullopt;
  // A lay still waiting for its rank may already be on its way to the pile.
  const std::vector<Card*> pending =
      game_.mGameState == GameState::OnBluffCards ? game_.mOpenCards() : std::vector<Card*>();
  // Finds the first card in a list whose object is not a direct child of the container. Pending
  // cards are excused wherever they lie.
  auto lieIn = [&](const rules::CardList& cards, const engine::GameObject* container,
                   const std::string& place) -> std::optional<std::string> {
    for (rules::CardId uid : cards) {
      const Card* card = game_.CardOf(uid);
      if (!card) return "card " + std::to_string(uid) + " has no object";
      if (card->gameObject()->parent() == container) continue;
      if (std::find(pending.begin(), pending.end(), card) != pending.end()) continue;
      return "card " + std::to_string(uid) + " belongs to " + place + " but lies elsewhere";
    }
    return std::nullopt;
  };
  for (int seat = 0; seat < table.seats; ++seat)
    if (auto broken = lieIn(table.hands[static_cast<size_t>(seat)],
                            game_.GetCardParent(ToTurn(seat)), "seat " + std::to_string(seat)))
      return broken;
  if (auto broken = lieIn(table.pile, game_.scene().mCenterPile, "the pile")) return broken;
  // Stock and discard share the deck object as parent, so a discarded card must be back under the
  // deck to pass.
  if (auto broken = lieIn(table.stock, deck->gameObject(), "the deck")) return broken;
  if (auto broken = lieIn(table.discard, deck->gameObject(), "the deck")) return broken;
  return std::nullopt;
}

// Compares each seat with the previous call's sample: after 3 then 2, a later 3 fails. A rise and
// fall between two calls goes unseen.
std::optional<std::string> TableInvariants::CheckLives() {
  const rules::TableState& table = game_.table();
  if (table.phase == rules::Phase::Deal) {
    // Clearing the flag during a deal lets the next match's lives become a new baseline instead of
    // counting as a rise.
    dealt_ = false;
    return std::nullopt;
  }
  for (int seat = 0; seat < table.seats; ++seat) {
    const int lives = table.lives[static_cast<size_t>(seat)];
    if (dealt_ && lives > lives_[static_cast<size_t>(seat)])
      return "lives rose at " + Position(game_.PositionIndexOf(ToTurn(seat))) + " to " +
             std::to_string(lives);
    lives_[static_cast<size_t>(seat)] = lives;
  }
  dealt_ = true;
  return std::nullopt;
}

// Notices new computer moves by the change in the running counters, and looks at the table only
// when one has changed.
std::optional<std::string> TableInvariants::CheckComputerLay() {
  const AIManager* ai = game_.scene().mAIManager;
  if (!ai) return std::nullopt;
  const auto& moves = ai->moves();
  const long long total = moves.lays + moves.calls + moves.passes;
  if (total != computerMoves_) {
    // Stored before the test, so the same move is not reported again on the next call.
    computerMoves_ = total;
    const int index = game_.PositionIndexOf(ai->AiTurn);
    if (index >= 0 && game_.OutOfLivesAt(index))
      return "the computer at " + Position(index) + " acted while out of lives";
  }
  if (moves.lays != computerLays_) {
    computerLays_ = moves.lays;
    const rules::TableState& table = game_.table();
    const rules::CardList& lay = table.lastLay;
    if (lay.empty() || lay.size() > rules::kComputerMaxLay)
      return "a computer lay of " + std::to_string(lay.size()) + " cards";
    // A pile no bigger than the lay means the lay opened the round: 2 cards on a pile of 2 did, 2
    // on a pile of 5 did not. An opening lay needs one card of the claimed rank; the rest may be
    // bluffs.
    const bool opened = table.pile.size() == lay.size();
    if (opened && std::none_of(lay.begin(), lay.end(),
                               [&](rules::CardId uid) { return table.ShowsClaim(uid); }))
      return "a computer opened a round claiming " + game_.mRoundBluffValue() + " without laying one";
  }
  return std::nullopt;
}

std::optional<std::string> TableInvariants::Check(double now) {
  if (auto broken = CheckCards()) return broken;
  if (auto broken = CheckLives()) return broken;
  if (auto broken = CheckComputerLay()) return broken;
  const TableScene& scene = game_.scene();
  if (game_.P1OutOfLives() && scene.mLocalActionButtons && scene.mLocalActionButtons->activeSelf())
    return std::string("the player's buttons are up while out of lives");
  if (!game_.IsResultDeclared() && game_.mGameState == GameState::YetToPlay && game_.mIsInMatch) {
    const int index = game_.PositionIndexOf(game_.mCurrentTurn());
    if (index >= 0 && game_.OutOfLivesAt(index))
      return "the turn went to " + Position(index) + ", out of lives";
  }
  if (engine::PlayerPrefs::store() && game_.Coins != PlayerProfile::GetCoins())
    return "the scene shows " + std::to_string(game_.Coins) + " coins but stores " +
           std::to_string(PlayerProfile::GetCoins());

  // Counts changes of the current seat seen between calls, not moves.
  if (game_.mCurrentTurn() != lastTurn_) {
    lastTurn_ = game_.mCurrentTurn();
    ++turns_;
  }
  const rules::TableState& table = game_.table();
  int lives = 0;
  for (int8_t l : table.lives) lives += l;
  // Gathers what moves as a match goes on; a difference in one field is enough to count as
  // progress.
  const Signature now_signature{ToInt(game_.mCurrentTurn()),
                                static_cast<int>(game_.mGameState),
                                table.pile.size(),
                                lives,
                                static_cast<int>(scene.mPlayer1Hand->childCount()),
                                scene.mOpenWindow && scene.mOpenWindow->activeSelf(),
                                game_.IsResultDeclared()};
  // A declared result restarts the clock on each call, so a finished match never counts as stuck.
  // Otherwise, with the last change at 100, time 120 still passes and 120.5 fails, and keeps
  // failing until the signature changes.
  if (now_signature != last_ || game_.IsResultDeclared()) {
    last_ = now_signature;
    lastChange_ = now;
  } else if (now - lastChange_ > kStuckBound) {
    return "the turn of seat " + std::to_string(ToInt(game_.mCurrentTurn())) + " stayed unresolved";
  }
  return std::nullopt;
}

}  // namespace bluff
