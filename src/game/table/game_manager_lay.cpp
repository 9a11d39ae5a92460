// Laying cards face down and claiming the round's rank: the local lay button, the rank picker,
// the lay and claim as they arrive from the network, a computer's lay, and the claim markers.
// A lay is held here until its rank is settled; only then is it a move of the table.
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
  const bool roundHasClaim = mTable.rank != rules::kNoRank;
  for (auto* button : {mLayButton, mPassButton, mCallButton}) HideWindow(button);
  if (!roundHasClaim && mBluffWindow) {
    mBluffWindow->SetActive(true);
    SlideIn(mBluffWindowDialog ? mBluffWindowDialog : mBluffWindow);
  }
  mPendingLay = mCardsForRound;
  mPendingLaySeat = mCurrentTurn();
  mPendingClaim.clear();
  mCardsForRound.clear();
  if (IsOnline()) {
    network().SendBluffCards(ConvertOpenCardsToString(mPendingLay), roundHasClaim,
                             mPendingLaySeat, !Is2PlayerMode());
  } else if (roundHasClaim) {
    OnBluff_AI();
  }
}

void GameManager::OnSelectedBluff(const std::string& rank) {
  if (mCloseToTimeout) return;
  // Only a lay that waits for its rank can be settled; a second tap while the picker slides out
  // must not settle it (and end the turn) again.
  if (mGameState != GameState::OnBluffCards || mPendingLay.empty()) return;
  for (Card* card : mPendingLay) {
    card->Reset(mCenterPile, false);
    card->SetTint(Card::ColorWhite);
  }
  if (IsOnline()) {
    network().SendSelectedBluff(rank);
  } else {
    isLocalTurn = true;
    OnPlayerSelectedBluff(rank);
  }
}

void GameManager::LayFor(Turn seat, const std::vector<Card*>& cards, const std::string& rank) {
  mGameState = GameState::OnBluffCards;
  mPendingLay = cards;
  mPendingLaySeat = seat;
  mPendingClaim = mTable.rank == rules::kNoRank ? rank : std::string();
  HideAllMarkers();
  if (!IsOnline()) {
    OnPlayerSelectedBluff(mRoundBluffValue());
  } else {
    // The master sends the claim when its own lay message comes back.
    network().SendBluffCards(ConvertOpenCardsToString(cards), true, seat, !Is2PlayerMode());
  }
}

void GameManager::OnRemoteBluff(const std::string& cards, bool claimed, Turn seat,
                                JobQueueComplete callback) {
  mGameState = claimed ? GameState::OnBluffCards_SelectedBluff : GameState::OnBluffCards;
  const std::string claim = mPendingLaySeat == seat ? mPendingClaim : std::string();
  mPendingLay = ParseCardList(cards);
  mPendingLaySeat = seat;
  mPendingClaim = claim;
  if (callback) callback();
  if (claimed && network().IsMasterClient()) network().SendSelectedBluff(mRoundBluffValue());
}

void GameManager::OnPlayerSelectedBluff(const std::string& rank, JobQueueComplete callback) {
  mGameState = GameState::OnSelectBluff;
  // Claims come from the network too; anything that is no rank reads as the lowest one.
  const int claim = std::max(0, rules::ParseRank(rank));
  SettleLay(mTable.rank == rules::kNoRank ? claim : mTable.rank, std::move(callback));
}

void GameManager::SettleLay(int rank, JobQueueComplete callback) {
  const std::vector<Card*> lay = mPendingLay;
  const Turn layer = mPendingLaySeat;
  mPendingLay.clear();
  mPendingClaim.clear();
  rules::CardList uids;
  for (const Card* card : lay) uids.push_back(static_cast<rules::CardId>(card->mUID));
  if (!Play(rules::Move::Lay(ToInt(layer), uids, rank))) {
    PutCardsWhereTheTableSays();  // a refused lay goes back to its hand
    if (callback) callback();
    return;
  }
  SetRoundLabel(mRoundBluffValue());
  for (Card* card : lay) {
    card->Reset(mCenterPile, false);
    RandomAngle(card);
    card->ShowBack(true);
    card->SetTint(Card::ColorWhite);
  }
  HandleBluffCounts(false);
  if (mBluffWindow && mBluffWindow->activeSelf())
    SlideOut(mBluffWindowDialog ? mBluffWindowDialog : mBluffWindow, mBluffWindow);
  mLastPlayedTurn = layer;
  OnTurnEnd();
  if (callback) callback();
}

void GameManager::WithdrawPendingLay() {
  // A lay whose rank never came stays in its hand (it may already be on its way to the pile).
  for (Card* card : mPendingLay) card->ClearSelection();
  mPendingLay.clear();
  mPendingClaim.clear();
  PutCardsWhereTheTableSays();
}

void GameManager::HandleBluffCounts(bool /*isPass*/) {
  handledBluffCount = true;
  handlePassCount = handleTimeoutCount = false;
  HideAllMarkers();
  const int index = PositionIndexOf(mOpenCardsTurn());
  if (index < 0) return;
  if (PlayerBluff* marker = mPlayerBluffs[static_cast<size_t>(index)])
    marker->ShowBluff(mTable.lastLay.size(), mRoundBluffValue());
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
