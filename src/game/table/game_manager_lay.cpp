// Laying cards face down and claiming the round's rank: the local lay button, the rank picker,
// the lay and claim as they arrive from the network, a computer's lay, and the claim markers.
// A lay is held here until its rank is settled; only then is it a move of the table.
#include <algorithm>

#include "engine/core/engine.h"
#include "game/table/game_manager.h"
#include "game/table/table_panels.h"

namespace bluff {
namespace {

// A laid card lies at one of the pile's angles, drawn with the engine's generator.
void RandomAngle(Card* card, engine::Random& random) {
  const int pick = random.Range(0, static_cast<int>(TableScene::kTiltAngles.size()));
  card->transform().localRotationZ = TableScene::kTiltAngles[static_cast<size_t>(pick)];
}

}  // namespace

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
  mPendingLay = mDeck ? mDeck->ParseCardList(cards) : std::vector<Card*>();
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
    RandomAngle(card, engine().random());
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

}  // namespace bluff
