/*
 * Check compares the table as it stands with what was remembered from the call before and returns
 * the first broken rule as text. Card places are judged from the present alone, while lives,
 * computer moves, turns and the stuck timer rest on stored values, so one object must follow one
 * match with times that do not go back. Stored values are updated as the checks pass them; an
 * early return leaves the later ones as they were.
 */
#include "table_invariants.h"

#include <algorithm>
#include <bitset>

#include "engine/services/player_prefs.h"
#include "game/account/player_profile.h"

namespace bluff::sim {
namespace {

std::string Position(int index) {
  return "position " + std::to_string(index + 1);
}

}  // namespace

TableInvariants::TableInvariants(GameManager& game) : game_(game) {
  // The starting lives are the first ceiling: from here a seat's lives may stay or fall.
  for (int i = 0; i < 4; ++i) lives_[static_cast<size_t>(i)] = game_.LivesAt(i);
}

std::optional<std::string> TableInvariants::CheckCards() const {
  const Deck* deck = game_.mDeck;
  if (!deck || deck->mCards.empty()) return std::nullopt;  // not dealt yet
  if (deck->mCards.size() != static_cast<size_t>(kPackSize))
    return "the pack holds " + std::to_string(deck->mCards.size()) + " cards";
  // A card is where its object's parent is, so it is in one place at most; it must be in one of
  // these, and each of the 48 identities must be there once.
  const engine::GameObject* places[] = {game_.mPlayer1Hand, game_.mPlayer2Hand, game_.mPlayer3Hand,
                                        game_.mPlayer4Hand, game_.mCenterPile,  deck->gameObject()};
  // With the size already checked, ids in range and none seen twice mean that none is missing.
  std::bitset<kPackSize> seen;
  size_t inPile = 0;
  for (const Card* card : deck->mCards) {
    if (card->mUID < 0 || card->mUID >= kPackSize || seen.test(static_cast<size_t>(card->mUID)))
      return "card uid " + std::to_string(card->mUID) + " is not one of a kind";
    seen.set(static_cast<size_t>(card->mUID));
    const engine::GameObject* parent = card->gameObject()->parent();
    if (std::find(std::begin(places), std::end(places), parent) == std::end(places))
      return "card " + std::to_string(card->mUID) + " is outside every hand and pile";
    inPile += parent == game_.mCenterPile ? 1 : 0;
  }
  // A lay waiting for its rank is still in the hand; otherwise the pile is the table's memory.
  if (game_.mGameState != GameState::OnBluffCards) {
    if (inPile != game_.mCenterCards.size())
      return "the centre pile shows " + std::to_string(inPile) + " cards but the table counts " +
             std::to_string(game_.mCenterCards.size());
    // Equal counts are not enough: three cards shown and three counted could still be different
    // cards, so each counted one is looked up.
    for (const Card* card : game_.mCenterCards)
      if (card->gameObject()->parent() != game_.mCenterPile)
        return "card " + std::to_string(card->mUID) + " is counted in the pile but lies elsewhere";
  }
  return std::nullopt;
}

std::optional<std::string> TableInvariants::CheckComputerLay() {
  const AIManager* ai = game_.mAIManager;
  if (!ai) return std::nullopt;
  const auto& moves = ai->moves();
  const long long total = moves.lays + moves.calls + moves.passes;
  // The counters only tell that a computer moved since the last call; who it was is read from
  // AiTurn as it stands now, and a seat without a position is passed over.
  if (total != computerMoves_) {
    computerMoves_ = total;
    const int index = game_.PositionIndexOf(ai->AiTurn);
    if (index >= 0 && game_.OutOfLivesAt(index))
      return "the computer at " + Position(index) + " acted while out of lives";
  }
  if (moves.lays != computerLays_) {
    computerLays_ = moves.lays;
    const auto& lay = game_.mOpenCards;
    if (lay.empty() || lay.size() > 3)
      return "a computer lay of " + std::to_string(lay.size()) + " cards";
    // A pile no larger than the lay means the lay opened the round: 2 in the pile and 2 laid is an
    // opening, 5 and 2 is not. Only an opening must hold a card of the claimed rank; later lays
    // may be pure bluff.
    const bool opened = game_.mCenterCards.size() == lay.size();
    if (opened && std::none_of(lay.begin(), lay.end(),
                               [&](const Card* c) { return c->mValue == game_.mRoundBluffValue; }))
      return "a computer opened a round claiming " + game_.mRoundBluffValue + " without laying one";
  }
  return std::nullopt;
}

std::optional<std::string> TableInvariants::Check(double now) {
  if (auto broken = CheckCards()) return broken;
  for (int i = 0; i < game_.GetMaxPlayers(); ++i) {
    const int lives = game_.LivesAt(i);
    if (lives > lives_[static_cast<size_t>(i)])
      return "lives rose at " + Position(i) + " to " + std::to_string(lives);
    // The ceiling follows the lives down, so 3, 2, 3 is caught at the last step although the seat
    // began with 3.
    lives_[static_cast<size_t>(i)] = lives;
  }
  if (auto broken = CheckComputerLay()) return broken;
  if (game_.P1OutOfLives && game_.mLocalActionButtons && game_.mLocalActionButtons->activeSelf())
    return "the player's buttons are up while out of lives";
  // Looked at only while the turn still waits for its move. In two-player mode the second position
  // is exempt.
  if (!game_.IsResultDeclared() && game_.mGameState == GameState::YetToPlay && game_.mIsInMatch) {
    const int index = game_.PositionIndexOf(game_.mCurrentTurn);
    if (index >= 0 && game_.OutOfLivesAt(index) && !(game_.Is2PlayerMode() && index == 1))
      return "the turn went to " + Position(index) + ", out of lives";
  }
  if (engine::PlayerPrefs::store() && game_.Coins != PlayerProfile::GetCoins())
    return "the scene shows " + std::to_string(game_.Coins) + " coins but stores " +
           std::to_string(PlayerProfile::GetCoins());

  // Counts changes of the turn as seen between calls, so a seat that keeps the turn adds nothing.
  if (game_.mCurrentTurn != lastTurn_) {
    lastTurn_ = game_.mCurrentTurn;
    ++turns_;
  }
  int lives = 0;
  for (int i = 0; i < 4; ++i) lives += game_.LivesAt(i);
  // Whatever counts as progress at the table. A change in any one of these restarts the stuck
  // timer.
  const Signature now_signature{
      ToInt(game_.mCurrentTurn),        static_cast<int>(game_.mGameState),
      game_.mCenterCards.size(),        lives,
      game_.mPlayer1Hand->childCount(), game_.mOpenWindow && game_.mOpenWindow->activeSelf(),
      game_.IsResultDeclared()};
  // A declared result keeps restarting the timer, since a finished table may stand still.
  // Otherwise, with the last change at 12 s, a call at 32 s still passes and a later one fails.
  if (now_signature != last_ || game_.IsResultDeclared()) {
    last_ = now_signature;
    lastChange_ = now;
  } else if (now - lastChange_ > kStuckBound) {
    return "the turn of seat " + std::to_string(ToInt(game_.mCurrentTurn)) + " stayed unresolved";
  }
  return std::nullopt;
}

}  // namespace bluff::sim
