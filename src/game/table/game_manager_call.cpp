// Calling "Open" on the most recent lay: the call window, the caller's pick, the verdict, the
// loser taking the pile, eliminations and the start of the next round.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "game/table/game_manager.h"

namespace bluff {

void GameManager::OnOpenBluff() {
  if (mOpenCards.empty()) return;  // nothing to call
  if (isLocalTurn && mCloseToTimeout) return;
  const int index = GetIndexForTurnIndicator();
  const bool substitute =
      (index == 1 && m2ndPlayerAI) || (index == 2 && m3rdPlayerAI) || (index == 3 && m4thPlayerAI);
  if (IsOnline() && (isLocalTurn || (network().IsMasterClient() && substitute)))
    network().SendShowOpen();
  HideAllMarkers();
  ClearSelection();
  ShowOpenCards();
}

void GameManager::ShowCallers() {
  const int bluffer = PositionIndexOf(mOpenCardsTurn);
  const int caller = PositionIndexOf(mCurrentTurn);
  if (mBlufferPicture) mBlufferPicture->sprite = PictureAt(bluffer);
  if (mBlufferName) mBlufferName->text = NameAt(bluffer);
  if (mCallerPicture) mCallerPicture->sprite = PictureAt(caller);
  if (mCallerName) mCallerName->text = NameAt(caller);
}

void GameManager::FillOpenView(bool faceDown) {
  const size_t n = std::min(mOpenCards.size(), mCardsInOpenView.size());
  for (size_t i = 0; i < n; ++i) {
    OpenViewCard* slot = mCardsInOpenView[i];
    if (!slot) continue;
    slot->CopyFrom(*mOpenCards[i]);
    slot->gameObject()->SetActive(true);
    if (faceDown) {
      slot->ShowBack(true);
      slot->SetTint(Card::ColorWhite);
    }
  }
}

void GameManager::ShowOpenCards(JobQueueComplete callback) {
  mGameState = GameState::OnOpen;
  if (mOpenWindow) {
    mOpenWindow->SetActive(true);
    SlideIn(mOpenWindowDialog ? mOpenWindowDialog : mOpenWindow);
  }
  ShowCallers();
  for (auto* badge : {mCallerBustedBadge, mCallerWonBadge, mBlufferBustedBadge, mBlufferWonBadge})
    HideWindow(badge);
  for (OpenViewCard* slot : mCardsInOpenView)
    if (slot) slot->gameObject()->SetActive(false);

  engine::Random& random = engine().random();
  const int n = static_cast<int>(mShuffleOpenCards.size());
  for (int i = 0; i < n; ++i)
    std::swap(mShuffleOpenCards[static_cast<size_t>(i)],
              mShuffleOpenCards[static_cast<size_t>(random.Range(0, n))]);
  FillOpenView(true);
  for (OpenViewCard* slot : mCardsInOpenView)
    if (slot && slot->mButton) slot->mButton->interactable = isLocalTurn;

  if (isLocalTurn)
    CallDetails();
  else
    CallDetails_AI();
  if (callback) callback();
}

void GameManager::CallDetails() {
  SetInfoLine("You are calling " + NameAt(PositionIndexOf(mOpenCardsTurn)) + "'s bluff.");
}

void GameManager::CallDetails_AI() {
  SetInfoLine(NameAt(PositionIndexOf(mCurrentTurn)) + " is calling " +
              NameAt(PositionIndexOf(mOpenCardsTurn)) + "'s bluff.");
}

void GameManager::ShowVerdictBadges(bool callerWasRight) {
  for (auto* badge : {mCallerBustedBadge, mCallerWonBadge, mBlufferBustedBadge, mBlufferWonBadge})
    HideWindow(badge);
  auto pop = [](engine::GameObject* badge) {
    if (!badge) return;
    badge->SetActive(true);
    auto& t = badge->transform();
    t.localScale = {0, 0, 1};
    engine::TweenTo<engine::Vec3>([&t] { return t.localScale; },
                                  [&t](engine::Vec3 s) { t.localScale = s; }, engine::Vec3{1, 1, 1},
                                  kPanelTween)
        .SetTarget(&t);
  };
  pop(callerWasRight ? mCallerWonBadge : mCallerBustedBadge);
  pop(callerWasRight ? mBlufferBustedBadge : mBlufferWonBadge);
}

void GameManager::OnOpenSlotTapped(int slot) {
  if (slot < 0 || slot >= static_cast<int>(mCardsInOpenView.size())) return;
  OpenViewCard* view = mCardsInOpenView[static_cast<size_t>(slot)];
  if (!view || mCloseToTimeout || !isLocalTurn || mGameState != GameState::OnOpen) return;
  SelectOpenID(view->RankText());
  ShowSelectID(slot);
}

void GameManager::SelectOpenID(const std::string& rank) {
  if (mCloseToTimeout || !isLocalTurn) return;
  mCorrectBluff = rank != mRoundBluffValue;
  ShowVerdictBadges(mCorrectBluff);
  for (OpenViewCard* slot : mCardsInOpenView)
    if (slot && slot->mButton) slot->mButton->interactable = false;
  OnOpen(mCorrectBluff);
  if (IsOnline()) network().SendOpen(mCorrectBluff);
}

void GameManager::ShowSelectID(int slot) {
  if (mCloseToTimeout) return;
  for (OpenViewCard* view : mCardsInOpenView) {
    if (!view) continue;
    view->ShowBack(true);
    view->SetTint(Card::ColorWhite);
  }
  if (slot >= 0 && slot < static_cast<int>(mCardsInOpenView.size())) {
    if (OpenViewCard* picked = mCardsInOpenView[static_cast<size_t>(slot)]) {
      picked->ShowBack(false);
      picked->SetTint(Card::ColorGrey);
      if (IsOnline()) network().SendOpenIndex(picked->mUID, mRoundCardCount, mCorrectBluff);
    }
  }
  StartRoutine(RevealAll({}));
}

void GameManager::RemoteOpenIndex(int uid, int cardCount, bool callerWasRight,
                                  JobQueueComplete callback) {
  ShowVerdictBadges(callerWasRight);
  const int n = std::clamp(cardCount, 0, static_cast<int>(mCardsInOpenView.size()));
  for (int i = 0; i < n; ++i) {
    OpenViewCard* slot = mCardsInOpenView[static_cast<size_t>(i)];
    if (!slot) continue;
    if (slot->mUID == uid) slot->ShowBack(false);
    slot->gameObject()->SetActive(true);
  }
  if (!StartRoutine(RevealAll(callback)) && callback) callback();
}

void GameManager::ShowAllCardsInOpenView(JobQueueComplete callback) {
  if (!StartRoutine(RevealAll(callback)) && callback) callback();
}

engine::Routine GameManager::RevealAll(JobQueueComplete callback) {
  co_await engine::Wait(1.f);
  for (OpenViewCard* slot : mCardsInOpenView)
    if (slot) slot->ShowBack(false);
  SetRoundLabel("");
  HideAllMarkers();
  ClearMarkerFlags();
  if (callback) callback();
}

void GameManager::MovePileTo(engine::GameObject* container, bool faceUp) {
  for (Card* card : mCenterCards) {
    card->ClearSelection();
    card->Reset(container, faceUp);
  }
}

void GameManager::OnOpen(bool callerWasRight, JobQueueComplete callback) {
  mGameState = GameState::OnOpenCard;
  mOngoingRound = false;  // the next turn restarts the timer; the close must not time out
  if (mOpenWindow) mOpenWindow->SetActive(true);
  if (mOpenWindowDialog) {
    engine::CurrentTweenManager().KillTarget(&mOpenWindowDialog->transform());
    mOpenWindowDialog->transform().localPosition = kPanelHome;
  }
  ShowCallers();
  mRoundCardCount = static_cast<int>(mOpenCards.size());
  FillOpenView(false);
  SetInfoLine(callerWasRight ? "Correct Call" : "Incorrect Call");
  ApplyCallVerdict(callerWasRight);
  if (!CheckGameEndAfterCall()) StartRoutine(CloseOpenWindowRoutine(callerWasRight, {}));
  if (callback) callback();
}

void GameManager::ApplyCallVerdict(bool callerWasRight) {
  const Turn other = mTurn == Turn::Turn1 ? Turn::Turn2 : Turn::Turn1;
  const Turn caller = Is2PlayerMode() ? (isLocalTurn ? mTurn : other) : mCurrentTurn;
  const Turn loser = callerWasRight ? mOpenCardsTurn : caller;
  const int loserIndex = PositionIndexOf(loser);
  if (loserIndex >= 0) {
    LivesAt(loserIndex) = std::max(0, LivesAt(loserIndex) - 1);
    if (engine::GameObject* hand = HandAtPosition(loserIndex)) MovePileTo(hand, loserIndex == 0);
  }
  ReflectLivesVisualChanges();

  mCenterCards.clear();
  mOpenCards.clear();
  SetRoundLabel("");
  HideAllMarkers();
  ClearMarkerFlags();
  ClearAllPassFlags();
  mClaimedThisRound = false;

  if (!Is2PlayerMode()) {
    if (mLocalLives == 0 && !P1OutOfLives) EliminateLocalPlayer();
    for (int index = 1; index < GetMaxPlayers(); ++index) {
      if (LivesAt(index) != 0) continue;
      OutOfLivesAt(index) = true;
      if (auto* group = mPlayerCanvasGroup[static_cast<size_t>(index)]) group->alpha = 0.5f;
    }
  }
}

void GameManager::EliminateLocalPlayer() {
  P1OutOfLives = true;
  HideWindow(mLocalActionButtons);  // a player out of lives has no more moves
  for (size_t i = 0; i < mPlayer1Hand->childCount(); ++i)
    mPlayer1Hand->GetChild(i)->SetActive(false);
  ShowWindow(mWaitingForNextGame);
  if (mPlayerCanvasGroup[0]) mPlayerCanvasGroup[0]->alpha = 0.5f;
}

bool GameManager::CheckGameEndAfterCall() {
  const int n = GetMaxPlayers();
  if (Is2PlayerMode()) {
    if (mLocalLives == 0) {
      ShowResultAfterDelay("call", SeatAtPosition(1), n);
      return true;
    }
    if (mRemoteLives == 0) {
      ShowResultAfterDelay2("call", mTurn, n);
      return true;
    }
    return false;
  }
  int othersOut = 0;
  int remaining = -1;
  for (int index = 1; index < n; ++index) {
    if (OutOfLivesAt(index))
      ++othersOut;
    else
      remaining = index;
  }
  if (othersOut == n - 1) {
    ShowResultAfterDelay2("call", mTurn, n);
    return true;
  }
  if (P1OutOfLives && othersOut == n - 2 && remaining > 0) {
    ShowResultAfterDelay("call", SeatAtPosition(remaining), n);
    return true;
  }
  return false;
}

engine::Routine GameManager::CloseOpenWindowRoutine(bool callerWasRight,
                                                    JobQueueComplete callback) {
  if (!IsOnline()) StartRoutine(RevealAll({}));
  co_await engine::Wait(1.f);
  SlideOut(mOpenWindowDialog ? mOpenWindowDialog : mOpenWindow, mOpenWindow);
  mCloseToTimeout = false;
  SetInfoLine("");
  SetRoundLabel("");
  HideAllMarkers();
  ClearMarkerFlags();
  HideWindow(mCallButton);
  SortHand();
  if (callerWasRight) {
    if (isLocalTurn)
      OnLocalPlayerTurn();
    else
      OnRemotePlayerTurn();
  } else if (Is2PlayerMode()) {
    OnTurnEnd();
  } else {
    mCurrentTurn = mOpenCardsTurn;
    BeginTurnOf(mCurrentTurn);
  }
  StartRoundTimer();
  if (callback) callback();
}

void GameManager::CloseOpenWindow(bool callerWasRight, JobQueueComplete callback) {
  if (!StartRoutine(CloseOpenWindowRoutine(callerWasRight, callback)) && callback) callback();
}

void GameManager::RedrawLivesRow(int index) {
  const std::array<engine::Image*, 3>* rows[] = {&mLocalLivesImage, &mRemoteLivesImage,
                                                 &mRemoteLivesImage2, &mRemoteLivesImage3};
  const int lives = LivesAt(index);
  for (int icon = 0; icon < 3; ++icon)
    if (engine::Image* image = (*rows[index])[static_cast<size_t>(icon)])
      image->sprite = icon >= lives ? kLifeLostSprite : kLifeSprite;
}

void GameManager::ReflectLivesChanges(Turn seat, int lives) {
  const int index = PositionIndexOf(seat);
  if (index < 0 || index >= GetMaxPlayers()) return;
  LivesAt(index) = std::clamp(lives, 0, kLivesPerSeat);
  ReflectLivesVisualChanges();
}

void GameManager::ReflectLivesVisualChanges() {
  for (int index = 0; index < GetMaxPlayers(); ++index) RedrawLivesRow(index);
  if (GetMaxPlayers() > 1 && mRemoteLives == 0) mP2LostGame = true;
  if (GetMaxPlayers() > 2 && mRemoteLives2 == 0) mP3LostGame = true;
  if (GetMaxPlayers() > 3 && mRemoteLives3 == 0) mP4LostGame = true;
}

}  // namespace bluff
