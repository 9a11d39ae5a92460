// Dealing, the start of each seat's turn, the turn order and the per-frame round timer.
#include "engine/core/engine.h"
#include "game/table/game_manager.h"

namespace bluff {

void GameManager::StartGame(JobQueueComplete callback) {
  mResultDeclared = false;
  mEndGame = false;
  mCurrentTurn = Turn::Turn1;
  for (int index = 0; index < 4; ++index) {
    LivesAt(index) = index < GetMaxPlayers() ? kLivesPerSeat : 0;
    OutOfLivesAt(index) = false;
    if (auto* group = mPlayerCanvasGroup[static_cast<size_t>(index)]) group->alpha = 1;
  }
  mP2LostGame = mP3LostGame = mP4LostGame = false;
  ReflectLivesVisualChanges();

  if (Is2PlayerMode()) {
    const bool first = network().IsMasterClient() || (IsOfflineAI() && mTurn == Turn::Turn1);
    mTurn = first ? Turn::Turn1 : Turn::Turn2;
  }
  for (int seat = 0; seat < GetMaxPlayers(); ++seat) {
    const Turn turn = ToTurn(seat);
    if (mDeck) mDeck->Distribute(seat, GetCardParent(turn), !LocalSeatIs(turn));
  }
  mP1Turn = SeatAtPosition(0);
  mP2Turn = SeatAtPosition(1);
  mP3Turn = SeatAtPosition(2);
  mP4Turn = SeatAtPosition(3);

  Invoke("BeginFirstTurn", kFirstTurnDelay, [this] { BeginTurnOf(mCurrentTurn); });
  StartRoutine(StartRoundTimerAfterDelay(std::move(callback)));
}

engine::Routine GameManager::StartRoundTimerAfterDelay(JobQueueComplete callback) {
  co_await engine::Wait(kFirstTurnDelay);
  StartRoundTimer();
  if (callback) callback();
  co_await engine::Wait(kMatchLiveDelay);
  mIsInMatch = true;
}

void GameManager::BeginTurnOf(Turn seat) {
  if (LocalSeatIs(seat))
    OnLocalPlayerTurn();
  else
    OnRemotePlayerTurn();
}

bool GameManager::OpponentHandsAllNonEmpty() const {
  for (int index = 1; index < GetMaxPlayers(); ++index)
    if (engine::GameObject* hand = HandAtPosition(index); !hand || hand->childCount() == 0)
      return false;
  return true;
}

void GameManager::ShowOnlyTurnIndicator(int index) {
  for (int i = 0; i < 4; ++i)
    if (auto* indicator = mTurnIndicators[static_cast<size_t>(i)]) indicator->SetActive(i == index);
}

void GameManager::OnLocalPlayerTurn() {
  mGameState = GameState::YetToPlay;
  const bool emptyHand = LocalHandSize() == 0;
  if (IsOfflineAI() && emptyHand) {
    DeclareLocalPlayerAsWinner("empty hand", mTurn, GetMaxPlayers());
    return;
  }
  if (mOpenCards.empty() && mPlayerBluffs[0]) mPlayerBluffs[0]->Hide();

  bool won = false;
  if (Is2PlayerMode()) {
    won = emptyHand || mRemoteLives == 0;
  } else {
    if (emptyHand && IsOnline()) network().SendDeclareWinner(mTurn);
    won = emptyHand;
    if (Is3PlayerMode())
      won = won || (P2OutOfLives && P3OutOfLives) || (mRemoteLives == 0 && mRemoteLives2 == 0);
  }
  if (won) {
    DeclareLocalPlayerAsWinner("local turn", mTurn, GetMaxPlayers());
    return;
  }

  ClearSelection();
  isLocalTurn = true;
  ShowWindow(mLocalActionButtons);
  if (Is2PlayerMode()) {
    mTimerIndex = 0;
    mCurrentTurn = mTurn;
  }
  const bool othersLay = !mOpenCards.empty() && mOpenCardsTurn != mCurrentTurn;
  if (mCallButton) mCallButton->SetActive(othersLay);
  if (mLayButton) mLayButton->SetActive(OpponentHandsAllNonEmpty());
  if (mPassButton) mPassButton->SetActive(!mCenterCards.empty() && othersLay);
  ShowOnlyTurnIndicator(0);
}

void GameManager::OnRemotePlayerTurn() {
  mGameState = GameState::YetToPlay;
  ClearSelection();
  isLocalTurn = false;
  HideWindow(mLocalActionButtons);
  // With two seats the seat to act is the one that is not the local seat.
  const Turn other = mTurn == Turn::Turn1 ? Turn::Turn2 : Turn::Turn1;
  if (Is2PlayerMode()) {
    engine::GameObject* hand = GetCardParent(other);
    if ((hand && hand->childCount() == 0) || mLocalLives == 0) {
      ShowOnlyTurnIndicator(1);
      DeclareRemotePlayerAsWinner("opponent turn", other, GetMaxPlayers());
      return;
    }
    mTimerIndex = 1;
    mCurrentTurn = other;
  }
  ShowOnlyTurnIndicator(GetIndexForTurnIndicator());

  if (IsOfflineAI()) {
    mAI->OnAITurn(*this);
    return;
  }
  const int index = GetIndexForTurnIndicator();
  if (!Is2PlayerMode()) {
    engine::GameObject* hand = GetCardParent(mCurrentTurn);
    if (hand && hand->childCount() == 0) {
      ShowResultAfterDelay("empty hand", mCurrentTurn, GetMaxPlayers());
      return;
    }
  }
  const bool substitute =
      (index == 1 && m2ndPlayerAI) || (index == 2 && m3rdPlayerAI) || (index == 3 && m4thPlayerAI);
  // The master plays the substitutes; in computer mode this client is the whole table.
  if (substitute && (network().IsMasterClient() || !IsOnline())) mAI->OnAITurn(*this);
  // Otherwise this client waits for that player's moves.
}

void GameManager::IncrementTurn() {
  for (int step = 0; step < 4; ++step) {
    mCurrentTurn = ToTurn((ToInt(mCurrentTurn) + 1) % 4);
    if (!OutOfLivesAt(PositionIndexOf(mCurrentTurn))) return;
  }
}

void GameManager::OnTurnEnd() {
  mCloseToTimeout = false;
  mLastPlayedTurn = mCurrentTurn;
  SortHand();
  if (Is2PlayerMode()) {
    if (LocalSeatIs(mCurrentTurn))
      OnRemotePlayerTurn();
    else
      OnLocalPlayerTurn();
  } else {
    if (Is3PlayerMode()) {
      const int current = ToInt(mCurrentTurn);
      Turn next = ToTurn((current + 1) % 3);
      if (OutOfLivesAt(PositionIndexOf(next))) next = ToTurn((current + 2) % 3);
      mCurrentTurn = next;
    } else {
      IncrementTurn();
    }
    BeginTurnOf(mCurrentTurn);
  }
  StartRoundTimer();
}

void GameManager::StartRoundTimer() {
  if ((mRematchWaitScreen && mRematchWaitScreen->activeSelf()) ||
      (mResultScreen && mResultScreen->activeSelf()))
    return;
  onlineTimer = kTurnTime;
  mTimerIndex = GetIndexForTurnIndicator();
  mOngoingRound = !IsOfflineAI();
}

void GameManager::Update() {
  if (mOngoingRound) RoundHandler(engine().deltaTime());
}

void GameManager::RoundHandler(float dt) {
  onlineTimer -= dt;
  if (mTimerIndex >= 0 && mTimerIndex < 4)
    if (engine::Image* fill = mPlayerTimersImage[static_cast<size_t>(mTimerIndex)])
      fill->SetFillAmount(onlineTimer / kTurnTime);
  if (onlineTimer < kCloseToTimeoutMark && mIsInMatch && !mCloseToTimeout) mCloseToTimeout = true;
  if (onlineTimer >= 0) return;
  if (IsOnline() && network().IsMasterClient()) {
    mOngoingRound = false;
    network().SendEndRound(mCurrentTurn);
  } else if (mIsAIMode && mFakeMultiplayer) {
    mOngoingRound = false;
    EndRoundForPlayer(mCurrentTurn);
  }
  // Any other client waits for the master's end-of-turn message.
}

void GameManager::DoCurrentTurnChanges() {
  if (LocalSeatIs(mCurrentTurn)) {
    ShowWindow(mLocalActionButtons);
    ShowOnlyTurnIndicator(0);
    mTimerIndex = 0;
    isLocalTurn = true;
    if (mCallButton) mCallButton->SetActive(!mOpenCards.empty());
    if (mLayButton) mLayButton->SetActive(OpponentHandsAllNonEmpty());
    if (mPassButton) mPassButton->SetActive(!mCenterCards.empty() && !mOpenCards.empty());
  } else {
    HideWindow(mLocalActionButtons);
    ShowOnlyTurnIndicator(GetIndexForTurnIndicator());
  }
}

}  // namespace bluff
