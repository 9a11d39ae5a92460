// Calling "Open" on the most recent lay: the call window, the caller's pick, the verdict, the
// loser taking the pile, eliminations and the start of the next round. The table decides the
// call (ResolveCall is the one place that plays it); this file shows it.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "game/table/game_manager.h"

namespace bluff {

void GameManager::OnOpenBluff() {
  if (!mTable.OthersLay(mTable.turn)) return;  // nothing to call
  if (isLocalTurn && mCloseToTimeout) return;
  if (IsOnline() && (isLocalTurn || (network().IsMasterClient() && IsSubstituteAt(GetIndexForTurnIndicator()))))
    network().SendShowOpen();
  HideAllMarkers();
  ClearSelection();
  ShowOpenCards();
}

void GameManager::ShowCallers() {
  const int bluffer = PositionIndexOf(mCalled);
  const int caller = PositionIndexOf(mCaller);
  if (mBlufferPicture) mBlufferPicture->sprite = PictureAt(bluffer);
  if (mBlufferName) mBlufferName->text = NameAt(bluffer);
  if (mCallerPicture) mCallerPicture->sprite = PictureAt(caller);
  if (mCallerName) mCallerName->text = NameAt(caller);
}

void GameManager::FillOpenView(bool faceDown) {
  const size_t n = std::min(mShuffleOpenCards.size(), mCardsInOpenView.size());
  for (size_t i = 0; i < n; ++i) {
    OpenViewCard* slot = mCardsInOpenView[i];
    if (!slot) continue;
    slot->CopyFrom(*mShuffleOpenCards[i]);
    slot->gameObject()->SetActive(true);
    if (faceDown) {
      slot->ShowBack(true);
      slot->SetTint(Card::ColorWhite);
    }
  }
}

void GameManager::ShowOpenCards(JobQueueComplete callback) {
  mGameState = GameState::OnOpen;
  mCaller = mCurrentTurn();
  mCalled = mOpenCardsTurn();
  mPickedUid = -1;
  if (mOpenWindow) {
    mOpenWindow->SetActive(true);
    SlideIn(mOpenWindowDialog ? mOpenWindowDialog : mOpenWindow);
  }
  ShowCallers();
  for (auto* badge : {mCallerBustedBadge, mCallerWonBadge, mBlufferBustedBadge, mBlufferWonBadge})
    HideWindow(badge);
  for (OpenViewCard* slot : mCardsInOpenView)
    if (slot) slot->gameObject()->SetActive(false);

  // The swap shuffle the rules call for: i from first to last swapped with any position. It is
  // not uniform, but a seeded match replays it draw for draw, so it stays.
  mShuffleOpenCards = CardsOf(mTable.lastLay);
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
  SetInfoLine("You are calling " + NameAt(PositionIndexOf(mCalled)) + "'s bluff.");
}

void GameManager::CallDetails_AI() {
  SetInfoLine(NameAt(PositionIndexOf(mCaller)) + " is calling " +
              NameAt(PositionIndexOf(mCalled)) + "'s bluff.");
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

void GameManager::DisableSlots() {
  for (OpenViewCard* slot : mCardsInOpenView)
    if (slot && slot->mButton) slot->mButton->interactable = false;
}

void GameManager::OnOpenSlotTapped(int slot) {
  if (slot < 0 || slot >= static_cast<int>(mCardsInOpenView.size())) return;
  OpenViewCard* view = mCardsInOpenView[static_cast<size_t>(slot)];
  if (!view || mCloseToTimeout || !isLocalTurn || mGameState != GameState::OnOpen) return;
  mPickedUid = view->mUID;
  SelectOpenID(view->RankText());
  ShowSelectID(slot);
}

void GameManager::PickFor(int slot) {
  if (slot < 0 || slot >= static_cast<int>(mCardsInOpenView.size())) return;
  const OpenViewCard* view = mCardsInOpenView[static_cast<size_t>(slot)];
  const std::string rank = view ? view->RankText() : std::string();
  mPickedUid = view ? view->mUID : -1;
  if (IsOnline()) {
    SelectOpenID_AI(rank);
    ShowSelectID(slot);
  } else {
    OnOpen_AI(rank, slot);
  }
}

void GameManager::SelectOpenID(const std::string& rank) {
  if (mCloseToTimeout || !isLocalTurn) return;
  SelectOpenID_AI(rank);
}

void GameManager::SelectOpenID_AI(const std::string& rank) {
  mCorrectBluff = rank != mRoundBluffValue();
  ShowVerdictBadges(mCorrectBluff);
  DisableSlots();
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

void GameManager::MoveCardsTo(const std::vector<Card*>& cards, engine::GameObject* container,
                              bool faceUp) {
  for (Card* card : cards) {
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
  if (mShuffleOpenCards.size() != static_cast<size_t>(mTable.lastLay.size()))
    mShuffleOpenCards = CardsOf(mTable.lastLay);  // a verdict without its window first
  mRoundCardCount = static_cast<int>(mShuffleOpenCards.size());
  FillOpenView(false);
  SetInfoLine(callerWasRight ? "Correct Call" : "Incorrect Call");
  if (!ResolveCall(callerWasRight)) {
    if (callback) callback();
    return;
  }
  if (!CheckGameEndAfterCall()) StartRoutine(CloseOpenWindowRoutine(callerWasRight, {}));
  if (callback) callback();
}

int GameManager::CardForVerdict(bool callerWasRight) const {
  // The card the caller turned over, or (a verdict from the network, which names no card) any
  // card of the lay that gives the same verdict.
  if (mTable.lastLay.contains(mPickedUid) && mTable.ShowsClaim(mPickedUid) != callerWasRight)
    return mPickedUid;
  for (rules::CardId uid : mTable.lastLay)
    if (mTable.ShowsClaim(uid) != callerWasRight) return uid;
  return -1;
}

bool GameManager::ResolveCall(bool callerWasRight) {
  const std::vector<Card*> pile = CardsOf(mTable.pile);
  const Turn caller = mCurrentTurn();
  rules::Events events;
  if (!Play(rules::Move::Call(ToInt(caller), CardForVerdict(callerWasRight)), &events)) {
    PutCardsWhereTheTableSays();
    return false;
  }
  mPickedUid = -1;
  mLastPlayedTurn = caller;
  if (const rules::Event* taken = events.find(rules::EventKind::PileTaken)) {
    const int loserIndex = PositionIndexOf(ToTurn(taken->seat));
    if (engine::GameObject* hand = HandAtPosition(loserIndex)) MoveCardsTo(pile, hand, loserIndex == 0);
  }
  ReflectLivesVisualChanges();
  SetRoundLabel("");
  HideAllMarkers();
  ClearMarkerFlags();
  if (!Is2PlayerMode()) ShowEliminations();
  return true;
}

void GameManager::ShowEliminations() {
  if (OutOfLivesAt(0) && !mLocalHandHidden) {
    mLocalHandHidden = true;
    HideWindow(mLocalActionButtons);  // a player out of lives has no more moves
    for (size_t i = 0; i < mPlayer1Hand->childCount(); ++i)
      mPlayer1Hand->GetChild(i)->SetActive(false);
    // The pile the player just took was settling into the hand; hidden cards settle no more,
    // so the hand's layout and backdrop come back here rather than never.
    if (mDeck) mDeck->HandleLocalPlayerGrid(0);
    ShowWindow(mWaitingForNextGame);
  }
  for (int index = 0; index < GetMaxPlayers(); ++index)
    if (OutOfLivesAt(index))
      if (auto* group = mPlayerCanvasGroup[static_cast<size_t>(index)]) group->alpha = 0.5f;
}

bool GameManager::CheckGameEndAfterCall() {
  // The last seat with lives has won; a winner by an empty hand is found when its turn begins.
  if (!mTable.Over() || mTable.wonByEmptyHand) return false;
  const Turn winner = ToTurn(mTable.winner);
  if (LocalSeatIs(winner))
    ShowResultAfterDelay2("call", winner, GetMaxPlayers());
  else
    ShowResultAfterDelay("call", winner, GetMaxPlayers());
  return true;
}

engine::Routine GameManager::CloseOpenWindowRoutine(bool /*callerWasRight*/,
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
  // The winner of the call begins the next round; the table has already made it the seat to act.
  BeginTurnOf(mCurrentTurn());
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
  // A snapshot's lives: the rest of the table stays as it is.
  rules::TableState changed = mTable;
  const auto s = static_cast<size_t>(ToInt(seat));
  changed.lives[s] = static_cast<int8_t>(std::clamp(lives, 0, kLivesPerSeat));
  changed.out[s] = changed.lives[s] == 0;
  if (!changed.Validate()) mTable = changed;
  ReflectLivesVisualChanges();
}

void GameManager::ReflectLivesVisualChanges() {
  for (int index = 0; index < GetMaxPlayers(); ++index) RedrawLivesRow(index);
}

}  // namespace bluff
