// The rematch: the result screen's countdown ends in a wish for it; offline the table simply
// plays again. Online every seat's wish (the master sends the computer substitutes') goes to every
// client; once all are in, every client resets its table and the master starts the match with
// the same seats and pot. After 20 s of waiting the master starts without the missing wishes (the
// network's connection check then seats substitutes), and a client left alone plays offline. A
// player whose coins no longer cover the stake is sent away from the table.
#include <spdlog/spdlog.h>

#include "engine/services/player_prefs.h"
#include "game/account/player_profile.h"
#include "game/table/game_manager.h"
#include "game/table/table_panels.h"
#include "game/table/table_setup.h"

namespace bluff {

bool TableSetup::CoinsCoverRematch() const {
  const int coins = engine::PlayerPrefs::store() ? PlayerProfile::totalCoins() : mGame.GetCoins();
  return coins >= mGame.StakeAt(0);
}

void TableSetup::OnRematchOffered() {
  mRematchStage = RematchStage::Offered;
}

void TableSetup::OnRematch() {
  mGame.mLastPlayedTurn = Turn::Other;
  ITableNetwork& network = mGame.network();
  if (mGame.IsAIMode()) {
    // A table that went on against the computer inside its room leaves the room now.
    network.Disconnect();
    HideWindow(mGame.scene().mResultScreen);
    mGame.mEndGame = false;
    HideWindow(mPanels.mCreatingRoomScreen);
    mPrivateRoom = false;
    mGame.SetPrivateTable(false);
    mGame.OnRematchReset();
    mRematchStage = RematchStage::None;
    mGame.host().OnResultClosed();
    AIModeTableSelected();
    return;
  }
  mScreenID = ScreenID::WaitingForRematch;
  isGameScreen = false;
  mGame.mEndGame = false;
  mRematchStage = RematchStage::Waiting;
  SlideIn(mGame.scene().mRematchWaitScreen, kPanelBelow);
  HideWindow(mPanels.mCreatingRoomScreen);
  HideWindow(mGame.scene().mResultScreen);
  mGame.host().OnResultClosed();
  if (Deck* deck = mGame.scene().mDeck; deck && !deck->mCards.empty()) deck->Destroy();
  network.SendRematchWish(mGame.localSeat());
  // Nobody else speaks for the computer substitutes: the master does, position by position.
  if (!network.IsMasterClient()) return;
  for (int index = 1; index < mGame.GetMaxPlayers(); ++index)
    if (mGame.IsSubstituteAt(index)) network.SendRematchWish(mGame.SeatAtPosition(index));
}

void TableSetup::OnRematchWanted(Turn seat) {
  const int index = mGame.PositionIndexOf(seat);
  if (index < 0 || index >= mGame.GetMaxPlayers()) return;
  if (mRematchStage == RematchStage::Agreed) return;  // a late copy changes nothing
  mWantsRematch[static_cast<size_t>(index)] = true;
  if (mRematchStage != RematchStage::Waiting) return;
  for (int i = 0; i < mGame.GetMaxPlayers(); ++i)
    if (!mWantsRematch[static_cast<size_t>(i)]) return;
  OnOnlineRematch();
}

void TableSetup::OnOnlineRematch() {
  ITableNetwork& network = mGame.network();
  // Everybody else asked and then left: nobody is there to play the rematch with.
  if (network.InRoom() && network.PlayerCount() == 1) {
    RematchLoadAI();
    return;
  }
  PrepareRematch();
  if (network.IsMasterClient()) network.StartOnlineMatch();
}

void TableSetup::PrepareRematch() {
  mGame.mIsARematch = true;
  HideWindow(mGame.scene().mRematchWaitScreen);
  HideWindow(mPanels.mStopWaitingWindow);
  HideWindow(mGame.scene().mResultScreen);
  HideWindow(mGame.scene().mOpenWindow);
  mGame.OnRematchReset();
  mWantsRematch = {};
  HideWindow(mPanels.mCreatingRoomScreen);
  mRematchStage = RematchStage::Agreed;
  mGame.host().OnResultClosed();
}

void TableSetup::OnRematchFallback() {
  mGame.SetFakeMultiplayer(true);
  mPrivateRoom = false;
  mCreateMode = false;
  mGame.SetPrivateTable(false);
}

void TableSetup::OnRematchWaitTimedOut() {
  ITableNetwork& network = mGame.network();
  if (network.InRoom() && network.PlayerCount() == 1) mGame.SetAIMode(true);
  if (mGame.IsAIMode()) {
    spdlog::info("table: nobody else is left for the rematch; it is played offline");
    RematchLoadAI();
  } else if (network.IsMasterClient()) {
    spdlog::info("table: not every seat answered the rematch in {} s; it starts without them",
                 kRematchWaitLimit);
    network.LoadRematchGame();
  }
}

void TableSetup::RematchLoadAI() {
  mGame.SetAIMode(true);
  mGame.SetFakeMultiplayer(true);
  mPrivateRoom = false;
  mCreateMode = false;
  mGame.SetPrivateTable(false);
  mGame.network().Disconnect();
  HideWindow(mGame.scene().mRematchWaitScreen);
  HideWindow(mPanels.mStopWaitingWindow);
  HideWindow(mGame.scene().mResultScreen);
  mGame.mEndGame = false;
  mGame.OnRematchReset();  // the windows, markers, lives and cards of the last match
  HideWindow(mPanels.mCreatingRoomScreen);
  mWantsRematch = {};
  mRematchStage = RematchStage::None;
  mGame.host().OnResultClosed();
  AIModeTableSelected();
}

void TableSetup::NotEnoughCoinsForRematch() {
  mGame.host().SetPaused(false);
  mScreenID = ScreenID::NotEnoughCoinsForRematch;
  mGame.network().Disconnect();
  isGameScreen = false;
  mRematchStage = RematchStage::None;
  ShowWindow(mPanels.mNotEnoughCoinsForRematchScreen);
}

void TableSetup::CloseWaitingForRematch() {
  engine::GameObject* confirmation = mPanels.mStopWaitingWindow;
  if (!confirmation) return;
  if (!confirmation->activeSelf())
    SlideIn(confirmation, kPanelBelow);
  else
    SlidePanelOut(confirmation);
}

void TableSetup::OnCloseWaitingForRematch() {
  HideWindow(mPanels.mStopWaitingWindow);
  HideWindow(mGame.scene().mRematchWaitScreen);
  mRematchStage = RematchStage::None;
  ResetGame();
}

}  // namespace bluff
