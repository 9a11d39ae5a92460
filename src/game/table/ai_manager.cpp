#include "game/table/ai_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/table/game_manager.h"

namespace bluff {
namespace {

std::vector<Card*> CardsIn(const engine::GameObject* hand) {
  std::vector<Card*> cards;
  if (!hand) return cards;
  for (size_t i = 0; i < hand->childCount(); ++i)
    if (auto* card = hand->GetChild(i)->GetComponent<Card>()) cards.push_back(card);
  return cards;
}

}  // namespace

// The engine's generator: a seeded engine replays the computer's choices exactly.
engine::Random& AIManager::r() const {
  return engine().random();
}

void AIManager::OnAITurn(GameManager& game) {
  mGame = &game;
  game.OnAITurn();
}

bool AIManager::MatchGoesOn() const {
  return mGame && !mGame->mEndGame && !mGame->IsResultDeclared();
}

bool AIManager::StillToAct() const {
  return MatchGoesOn() && mGame->mCurrentTurn == AiTurn;
}

bool AIManager::OthersLay() const {
  return !mGame->mOpenCards.empty() && mGame->mOpenCardsTurn != AiTurn;
}

void AIManager::CancelPending() {
  CancelInvoke(kDecideCall);
  CancelInvoke(kPickCall);
  CancelInvoke(kPassCall);
}

void AIManager::OnTurn(engine::GameObject* hand, Turn seat) {
  if (!hand || hand->childCount() == 0) return;
  CancelPending();  // one computer turn at a time
  AiTurn = seat;
  mAIHandTransform = hand;
  mAICards = CardsIn(hand);
  Invoke(kDecideCall, kThinkTime, [this] {
    if (StillToAct()) Decide();
  });
}

void AIManager::Decide() {
  GameManager& game = *mGame;
  const bool online = game.IsOnline();
  if (online && !game.network().IsMasterClient()) return;  // the master plays substitutes
  if (!StillToAct()) return;
  const bool recentLay = !game.mOpenCards.empty();
  if (!online) {
    if (!recentLay) return Lay();
    // The player laid their last card: whatever the draw, it must be called.
    if (game.LocalHandSize() == 0) return Call();
  } else {
    if (game.LocalHandSize() == 0) return Call();
    if (const engine::GameObject* left = game.HandAtPosition(1); left && left->childCount() == 0)
      return recentLay ? Call() : Lay();
    if (!recentLay) return Lay();
  }
  const int v = r().Range(0, 10);
  if (v == 0) return Pass();
  if (v % 2 == 0) return OthersLay() ? Call() : Lay();
  Lay();
}

void AIManager::Lay() {
  GameManager& game = *mGame;
  if (!game.AllHandsHoldCards()) return OthersLay() ? Call() : Pass();
  const std::vector<Card*> hand = CardsIn(mAIHandTransform);
  if (hand.empty()) return Pass();
  // Up to k draws; a repeated index is skipped, so a lay may come out shorter than k.
  const int draws = std::min(r().Range(1, kMaxCardsPerLay + 1), static_cast<int>(hand.size()));
  std::vector<Card*> chosen;
  for (int i = 0; i < draws; ++i) {
    Card* card = hand[static_cast<size_t>(r().Range(0, static_cast<int>(hand.size())))];
    if (std::find(chosen.begin(), chosen.end(), card) == chosen.end()) chosen.push_back(card);
  }
  ++mMoves.lays;
  const bool unclaimed =
      !game.mClaimedThisRound || game.mCenterCards.empty() || game.mRoundBluffValue.empty();
  game.mGameState = GameState::OnBluffCards;
  game.mOpenCards = chosen;
  for (Card* card : chosen)
    if (std::find(game.mCenterCards.begin(), game.mCenterCards.end(), card) ==
        game.mCenterCards.end())
      game.mCenterCards.push_back(card);
  game.HideAllMarkers();
  game.mOpenCardsTurn = AiTurn;
  // The first lay of a round names a rank it holds at least one card of.
  if (unclaimed) {
    game.mRoundBluffValue =
        chosen[static_cast<size_t>(r().Range(0, static_cast<int>(chosen.size())))]->mValue;
    game.mClaimedThisRound = true;
  }
  if (!game.IsOnline()) {
    game.OnPlayerSelectedBluff(game.mRoundBluffValue);
  } else {
    // The master sends the claim when its own lay message comes back.
    game.network().SendBluffCards(GameManager::ConvertOpenCardsToString(chosen), true, AiTurn,
                                  !game.Is2PlayerMode());
  }
}

void AIManager::Call() {
  GameManager& game = *mGame;
  if (!OthersLay()) return Lay();
  ++mMoves.calls;
  game.OnOpenBluff();
  mIndex = r().Range(
      0, static_cast<int>(std::min(game.mOpenCards.size(), game.mCardsInOpenView.size())));
  game.HideAllMarkers();
  PickSlotLater();
}

void AIManager::PickSlotLater() {
  Invoke(kPickCall, kPickDelay, [this] { PickSlot(); });
}

void AIManager::PickSlot() {
  if (!MatchGoesOn() || mGame->mGameState != GameState::OnOpen) return;
  GameManager& game = *mGame;
  const OpenViewCard* slot = game.mCardsInOpenView[static_cast<size_t>(mIndex)];
  const std::string rank = slot ? slot->RankText() : std::string();
  if (game.IsOnline()) {
    game.SelectOpenID_AI(rank);
    game.ShowSelectID(mIndex);
  } else {
    game.OnOpen_AI(rank, mIndex);
  }
}

void AIManager::Pass() {
  ++mMoves.passes;
  Invoke(kPassCall, kPassDelay, [this] {
    if (StillToAct()) mGame->OnPass();
  });
}

void AIManager::ContinueTurn() {
  if (!MatchGoesOn()) return;
  GameManager& game = *mGame;
  AiTurn = game.mCurrentTurn;
  mAIHandTransform = game.GetCardParent(AiTurn);
  if (game.mGameState == GameState::OnOpen) {
    mIndex = r().Range(
        0, static_cast<int>(std::min(game.mOpenCards.size(), game.mCardsInOpenView.size())));
    PickSlotLater();
    return;
  }
  if (game.mGameState != GameState::OnBluffCards || game.mOpenCards.empty()) return;
  game.mOpenCardsTurn = AiTurn;
  if (!game.mClaimedThisRound || game.mRoundBluffValue.empty()) {
    const auto pick = static_cast<size_t>(r().Range(0, static_cast<int>(game.mOpenCards.size())));
    game.mRoundBluffValue = game.mOpenCards[pick]->mValue;
    game.mClaimedThisRound = true;
  }
  if (!game.IsOnline())
    game.OnPlayerSelectedBluff(game.mRoundBluffValue);
  else
    game.network().SendSelectedBluff(game.mRoundBluffValue);
}

}  // namespace bluff
