// The table made new for a rematch, and the substitutes its connection check decides on. The
// wishes, the waiting screen and who starts are the set-up's (table_setup_rematch.cpp).
#include <algorithm>

#include "game/table/game_manager.h"
#include "game/table/table_panels.h"

namespace bluff {

void GameManager::OnRematchReset() {
  mTimeOuts = 0;
  mOngoingRound = false;
  mIsInMatch = false;
  mIsPlayingFakeTurn = false;
  // Every seat's three lives, nobody out or passed, no pile, no claim, Turn1 to act.
  mTable = rules::TableState(GetMaxPlayers());
  mPendingLay.clear();
  mPendingClaim.clear();
  mPendingLaySeat = Turn::Other;
  mCaller = mCalled = Turn::Other;
  mPickedUid = -1;
  mCardsForRound.clear();
  mShuffleOpenCards.clear();
  ForgetMoves();
  ReflectLivesVisualChanges();
  for (engine::CanvasGroup* group : mPlayerCanvasGroup)
    if (group) group->alpha = 1;
  HideAllMarkers();
  ClearMarkerFlags();
  mGameState = GameState::YetToPlay;
  SetRoundLabel("");
  HideWindow(mLocalActionButtons);
  isLocalTurn = false;
  mTimeoutTurn = mPassedTurn = Turn::Other;
  mLastPlayedTurn = Turn::Other;
  HideWindow(mOpenWindow);
  HideWindow(mBluffWindow);
  for (engine::Text* count : mHandCountLabels)
    if (count) count->text = std::to_string(0);
  for (engine::GameObject* indicator : mTurnIndicators) HideWindow(indicator);
  for (engine::GameObject* marker : mDisconnectedMarkers) HideWindow(marker);
  if (mDeck && !mDeck->mCards.empty()) mDeck->Destroy();  // the last match's cards leave
  network().ReplaceJobQueue();
}

void GameManager::SetRematchSubstitutes(const std::vector<Turn>& answered) {
  for (int index = 1; index < 4; ++index) SetSubstitute(index, false);
  if (Is2PlayerMode()) return;
  auto answeredBy = [&answered](Turn seat) {
    return std::find(answered.begin(), answered.end(), seat) != answered.end();
  };
  bool anyoneElse = false;
  for (int index = 1; index < GetMaxPlayers(); ++index) {
    const bool present = answeredBy(SeatAtPosition(index));
    anyoneElse = anyoneElse || present;
    SetSubstitute(index, !present);
  }
  if (!anyoneElse) SetAIMode(true);  // only this client is left: the computer plays the rest
}

}  // namespace bluff
