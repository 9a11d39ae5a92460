// Dealing, the start of each seat's turn and the per-frame round timer. Who acts next is the
// table's to say; this file shows it and hands the turn to the player, a computer or the network.
#include "engine/core/engine.h"
#include "game/table/game_manager.h"
#include "game/table/table_panels.h"

namespace bluff {
namespace {

void ShowOnlyTurnIndicator(const TableScene& scene, int index) {
  for (int i = 0; i < 4; ++i)
    if (auto* indicator = scene.mTurnIndicators[static_cast<size_t>(i)])
      indicator->SetActive(i == index);
}

}  // namespace

void GameManager::StartGame(JobQueueComplete callback) {
  mResultDeclared = false;
  mEndGame = false;
  mLocalHandHidden = false;
  mPendingLay.clear();
  mPendingClaim.clear();
  if (Is2PlayerMode()) {
    // At two seats the master sits at Turn1 and the other client at Turn2; offline, the player
    // keeps Turn1 if already there. This comes first because the positions below follow from
    // mTurn.
    const bool first = network().IsMasterClient() || (IsOfflineAI() && mTurn == Turn::Turn1);
    mTurn = first ? Turn::Turn1 : Turn::Turn2;
  }
  mTable = rules::TableState(GetMaxPlayers());
  // Bets are kept by position, with the local player at 0, but stakes by seat, hence the mapping.
  for (int index = 0; index < GetMaxPlayers(); ++index)
    mTable.stakes[static_cast<size_t>(ToInt(SeatAtPosition(index)))] =
        index == 0 ? mTableChipsBet : mProfileBetCoins[static_cast<size_t>(index)];
  mMovesPlayed = 0;
  rules::CardList pack;
  if (mDeck)
    for (const Card* card : mDeck->mCards) pack.push_back(static_cast<rules::CardId>(card->mUID));
  Play(rules::Move::Deal(pack));

  for (int index = 0; index < 4; ++index)
    if (auto* group = mPlayerCanvasGroup[static_cast<size_t>(index)]) group->alpha = 1;
  ReflectLivesVisualChanges();
  for (int seat = 0; seat < GetMaxPlayers(); ++seat) {
    const Turn turn = ToTurn(seat);
    if (mDeck) mDeck->Distribute(seat, GetCardParent(turn), !LocalSeatIs(turn));
  }
  mP1Turn = SeatAtPosition(0);
  mP2Turn = SeatAtPosition(1);
  mP3Turn = SeatAtPosition(2);
  mP4Turn = SeatAtPosition(3);

  // The lambda reads the current seat when it fires, not now. The routine below waits the same
  // delay, so the clock starts about when the first turn does.
  Invoke("BeginFirstTurn", kFirstTurnDelay, [this] { BeginTurnOf(mCurrentTurn()); });
  StartRoutine(StartRoundTimerAfterDelay(std::move(callback)));
}

// The callback runs once the clock has started, but mIsInMatch turns true only kMatchLiveDelay
// later; until then RoundHandler does not raise mCloseToTimeout.
engine::Routine GameManager::StartRoundTimerAfterDelay(JobQueueComplete callback) {
  co_await engine::Wait(kFirstTurnDelay);
  StartRoundTimer();
  if (callback) callback();
  co_await engine::Wait(kMatchLiveDelay);
  mIsInMatch = true;
}

// OnSeatLeft and OnMasterClientSwitched take over a turn only while mIsPlayingFakeTurn is false,
// so clearing it here lets them act on the new turn.
void GameManager::BeginTurnOf(Turn seat) {
  mIsPlayingFakeTurn = false;  // the last turn is over, whoever took it over
  if (LocalSeatIs(seat))
    OnLocalPlayerTurn();
  else
    OnRemotePlayerTurn();
}

void GameManager::OnLocalPlayerTurn() {
  mGameState = GameState::YetToPlay;
  if (mTable.Over()) {
    // The table ends the match when a seat begins its turn with an empty hand.
    if (mTable.winner != ToInt(mTurn)) return;
    // At two seats nothing is sent, since OnRemotePlayerTurn on the other client declares the win
    // from its own table.
    if (!Is2PlayerMode() && IsOnline() && mTable.wonByEmptyHand) network().SendDeclareWinner(mTurn);
    DeclareLocalPlayerAsWinner("empty hand", mTurn, GetMaxPlayers());
    return;
  }
  if (mTable.lastLay.empty() && mPlayerBluffs[0]) mPlayerBluffs[0]->Hide();

  ClearSelection();
  isLocalTurn = true;
  ShowWindow(mLocalActionButtons);
  if (Is2PlayerMode()) mTimerIndex = 0;
  const rules::MoveSet moves = mTable.LegalMoves(ToInt(mTurn));
  if (mCallButton) mCallButton->SetActive(moves.call);
  if (mLayButton) mLayButton->SetActive(moves.lay);
  if (mPassButton) mPassButton->SetActive(moves.pass);
  ShowOnlyTurnIndicator(scene(), 0);
}

// Picks who plays a remote seat: the computer offline, the master for a substitute, otherwise the
// network. At two seats an empty-hand win is settled before the computer is asked; at three or
// four, after the offline branch.
void GameManager::OnRemotePlayerTurn() {
  mGameState = GameState::YetToPlay;
  ClearSelection();
  isLocalTurn = false;
  HideWindow(mLocalActionButtons);
  const Turn seat = mCurrentTurn();
  const bool wonOnEmptyHand = mTable.Over() && mTable.winner == ToInt(seat);
  if (Is2PlayerMode()) {
    if (wonOnEmptyHand) {
      ShowOnlyTurnIndicator(scene(), 1);
      DeclareRemotePlayerAsWinner("opponent turn", seat, GetMaxPlayers());
      return;
    }
    mTimerIndex = 1;
  }
  ShowOnlyTurnIndicator(scene(), GetIndexForTurnIndicator());

  if (IsOfflineAI()) {
    mAI->OnAITurn(*this);  // the computer finds the empty hand itself
    return;
  }
  if (!Is2PlayerMode() && wonOnEmptyHand) {
    ShowResultAfterDelay("empty hand", seat, GetMaxPlayers());
    return;
  }
  // The master plays the substitutes; in computer mode this client is the whole table.
  if (IsSubstituteAt(GetIndexForTurnIndicator()) && (network().IsMasterClient() || !IsOnline()))
    mAI->OnAITurn(*this);
  // Otherwise this client waits for that player's moves.
}

// The next turn begins before the timer restarts: if it ends the match and the result screen is
// already up, StartRoundTimer leaves the clock alone.
void GameManager::OnTurnEnd() {
  mCloseToTimeout = false;
  SortHand();
  BeginTurnOf(mCurrentTurn());
  StartRoundTimer();
}

void GameManager::StartRoundTimer() {
  if ((mRematchWaitScreen && mRematchWaitScreen->activeSelf()) ||
      (mResultScreen && mResultScreen->activeSelf()))
    return;
  onlineTimer = kTurnTime;
  mTimerIndex = GetIndexForTurnIndicator();
  // Against the offline computer the clock is set but does not run, as Update counts only while
  // this is true.
  mOngoingRound = !IsOfflineAI();
}

void GameManager::Update() {
  if (mOngoingRound) RoundHandler(engine().deltaTime());
}

// A client that may not end the round keeps counting past zero, so onlineTimer can go negative;
// LatestStateData therefore clamps it on both sides.
void GameManager::RoundHandler(float dt) {
  onlineTimer -= dt;
  if (mTimerIndex >= 0 && mTimerIndex < 4)
    if (engine::Image* fill = mPlayerTimersImage[static_cast<size_t>(mTimerIndex)])
      fill->SetFillAmount(onlineTimer / kTurnTime);
  if (onlineTimer < kCloseToTimeoutMark && mIsInMatch && !mCloseToTimeout) mCloseToTimeout = true;
  if (onlineTimer >= 0) return;
  if (IsOnline() && network().IsMasterClient()) {
    // Cleared before sending so that the next frame does not end the same round again;
    // StartRoundTimer sets it anew.
    mOngoingRound = false;
    network().SendEndRound(mCurrentTurn());
  } else if (mIsAIMode && mFakeMultiplayer) {
    mOngoingRound = false;
    EndRoundForPlayer(mCurrentTurn());
  }
  // Any other client waits for the master's end-of-turn message.
}

// Shows the turn for ApplySnapshot without starting it: no winner is declared and no computer
// moves. The table must be restored first, since the seat and its legal moves come from it.
void GameManager::DoCurrentTurnChanges() {
  if (LocalSeatIs(mCurrentTurn())) {
    ShowWindow(mLocalActionButtons);
    ShowOnlyTurnIndicator(scene(), 0);
    mTimerIndex = 0;
    isLocalTurn = true;
    const rules::MoveSet moves = mTable.LegalMoves(ToInt(mTurn));
    if (mCallButton) mCallButton->SetActive(moves.call);
    if (mLayButton) mLayButton->SetActive(moves.lay);
    if (mPassButton) mPassButton->SetActive(moves.pass);
  } else {
    HideWindow(mLocalActionButtons);
    ShowOnlyTurnIndicator(scene(), GetIndexForTurnIndicator());
  }
}

}  // namespace bluff
