// Laying cards face down and claiming the round's rank: the local lay button, the rank picker,
// the lay and claim as they arrive from the network, and the claim markers.
#include <algorithm>
#include <charconv>

#include "engine/core/engine.h"
#include "game/table/game_manager.h"

namespace bluff {

void GameManager::OnBluff() {
  if (mCloseToTimeout) return;
  if (mCardsForRound.empty()) {
    ShowWindow(mSelectOneCardWindow);
    return;
  }
  mGameState = GameState::OnBluffCards;
  if (mOpenCards.empty()) mClaimedThisRound = false;
  for (auto* button : {mLayButton, mPassButton, mCallButton}) HideWindow(button);
  if (!mClaimedThisRound && mBluffWindow) {
    mBluffWindow->SetActive(true);
    SlideIn(mBluffWindowDialog ? mBluffWindowDialog : mBluffWindow);
  }
  mOpenCards = mCardsForRound;
  for (Card* card : mOpenCards)
    if (std::find(mCenterCards.begin(), mCenterCards.end(), card) == mCenterCards.end())
      mCenterCards.push_back(card);
  mCardsForRound.clear();
  mOpenCardsTurn = mCurrentTurn;
  if (IsOnline()) {
    network().SendBluffCards(ConvertOpenCardsToString(mOpenCards), mClaimedThisRound, mCurrentTurn,
                             !Is2PlayerMode());
  } else if (mClaimedThisRound) {
    OnBluff_AI();
  }
  mClaimedThisRound = true;
}

void GameManager::OnSelectedBluff(const std::string& rank) {
  if (mCloseToTimeout) return;
  // Only a lay that waits for its rank can be settled; a second tap while the picker slides out
  // must not settle it (and end the turn) again.
  if (mGameState != GameState::OnBluffCards || mOpenCards.empty()) return;
  for (Card* card : mOpenCards) {
    card->Reset(mCenterPile, false);
    card->SetTint(Card::ColorWhite);
  }
  mClaimedThisRound = true;
  if (IsOnline()) {
    network().SendSelectedBluff(rank);
  } else {
    mRoundBluffValue = rank;
    isLocalTurn = true;
    OnPlayerSelectedBluff(rank);
  }
}

void GameManager::OnRemoteBluff(const std::string& cards, bool claimed, Turn seat,
                                JobQueueComplete callback) {
  mGameState = claimed ? GameState::OnBluffCards_SelectedBluff : GameState::OnBluffCards;
  mClaimedThisRound = true;
  mOpenCards.clear();
  mOpenCardsTurn = seat;
  for (Card* card : ParseCardList(cards)) {
    mOpenCards.push_back(card);
    if (std::find(mCenterCards.begin(), mCenterCards.end(), card) == mCenterCards.end())
      mCenterCards.push_back(card);
  }
  if (callback) callback();
  if (!Is2PlayerMode()) ClearAllPassFlags();
  if (claimed && network().IsMasterClient()) network().SendSelectedBluff(mRoundBluffValue);
}

void GameManager::OnPlayerSelectedBluff(const std::string& rank, JobQueueComplete callback) {
  mGameState = GameState::OnSelectBluff;
  // Claims come from the network too; anything that is no rank reads as the lowest one.
  mRoundBluffValue = RankIndex(rank) < 0 ? std::string(kRanks[0]) : rank;
  SetRoundLabel(mRoundBluffValue);
  mClaimedThisRound = true;
  for (Card* card : mOpenCards) {
    card->Reset(mCenterPile, false);
    RandomAngle(card);
    card->ShowBack(true);
    card->SetTint(Card::ColorWhite);
  }
  HandleBluffCounts(false);
  if (mBluffWindow && mBluffWindow->activeSelf())
    SlideOut(mBluffWindowDialog ? mBluffWindowDialog : mBluffWindow, mBluffWindow);
  ClearAllPassFlags();
  OnTurnEnd();
  if (callback) callback();
}

void GameManager::HandleBluffCounts(bool /*isPass*/) {
  handledBluffCount = true;
  handlePassCount = handleTimeoutCount = false;
  HideAllMarkers();
  const int index = PositionIndexOf(mOpenCardsTurn);
  if (index < 0) return;
  if (PlayerBluff* marker = mPlayerBluffs[static_cast<size_t>(index)])
    marker->ShowBluff(static_cast<int>(mOpenCards.size()), mRoundBluffValue);
}

void GameManager::ClearAllPassFlags() {
  mPlayer1Passed = mPlayer2Passed = mPlayer3Passed = mPlayer4Passed = false;
}

std::string GameManager::ConvertOpenCardsToString(const std::vector<Card*>& cards) {
  std::string out;
  for (const Card* card : cards) out += std::to_string(card->mUID) + ",";
  return out;
}

std::vector<Card*> GameManager::ParseCardList(const std::string& cards) const {
  std::vector<Card*> out;
  if (!mDeck) return out;
  size_t start = 0;
  // Every piece is followed by a comma; whatever follows the last comma is not a card.
  for (size_t comma = cards.find(','); comma != std::string::npos;
       start = comma + 1, comma = cards.find(',', start)) {
    const std::string_view piece(cards.data() + start, comma - start);
    int uid = -1;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), uid);
    if (error != std::errc() || end != piece.data() + piece.size()) continue;
    Card* card = mDeck->FindByUID(uid);
    if (!card || std::find(out.begin(), out.end(), card) != out.end()) continue;
    if (out.size() == static_cast<size_t>(kMaxLay)) break;  // a lay is at most six cards
    out.push_back(card);
  }
  return out;
}

void GameManager::RandomAngle(Card* card) {
  const int pick = engine().random().Range(0, static_cast<int>(kTiltAngles.size()));
  card->transform().localRotationZ = kTiltAngles[static_cast<size_t>(pick)];
}

}  // namespace bluff
