// Calling "Open" on the most recent lay: the call window, the caller's pick, the verdict, the
// loser taking the pile, eliminations and the start of the next round. The table decides the
// call (ResolveCall is the one place that plays it); this file shows it.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "game/table/game_manager.h"
#include "game/table/table_panels.h"

namespace bluff {
namespace {

void ShowCallers(const TableScene& scene, int bluffer, int caller) {
  if (scene.mBlufferPicture) scene.mBlufferPicture->sprite = scene.PictureAt(bluffer);
  if (scene.mBlufferName) scene.mBlufferName->text = scene.NameAt(bluffer);
  if (scene.mCallerPicture) scene.mCallerPicture->sprite = scene.PictureAt(caller);
  if (scene.mCallerName) scene.mCallerName->text = scene.NameAt(caller);
}

// The called lay in the call window's slots, face down (with their tint reset) or as they were.
void FillOpenView(const TableScene& scene, const std::vector<Card*>& cards, bool faceDown) {
  const size_t n = std::min(cards.size(), scene.mCardsInOpenView.size());
  for (size_t i = 0; i < n; ++i) {
    OpenViewCard* slot = scene.mCardsInOpenView[i];
    if (!slot) continue;
    slot->CopyFrom(*cards[i]);
    slot->gameObject()->SetActive(true);
    if (faceDown) {
      slot->ShowBack(true);
      slot->SetTint(Card::ColorWhite);
    }
  }
}

void CallDetails(const TableScene& scene, int called) {
  scene.SetInfoLine("You are calling " + scene.NameAt(called) + "'s bluff.");
}

// A second after the pick every slot turns face up, and the round's label and markers go.
engine::Routine RevealAll(GameManager& game, JobQueueComplete callback) {
  co_await engine::Wait(1.f);
  for (OpenViewCard* slot : game.scene().mCardsInOpenView)
    if (slot) slot->ShowBack(false);
  game.scene().SetRoundLabel("");
  game.scene().HideAllMarkers();
  game.ClearMarkerFlags();
  if (callback) callback();
}

void MoveCardsTo(const std::vector<Card*>& cards, engine::GameObject* container, bool faceUp) {
  for (Card* card : cards) {
    card->ClearSelection();
    card->Reset(container, faceUp);
  }
}

int CardForVerdict(const rules::TableState& table, int pickedUid, bool callerWasRight) {
  // The card the caller turned over, or (a verdict from the network, which names no card) any
  // card of the lay that gives the same verdict.
  if (table.lastLay.contains(pickedUid) && table.ShowsClaim(pickedUid) != callerWasRight)
    return pickedUid;
  for (rules::CardId uid : table.lastLay)
    if (table.ShowsClaim(uid) != callerWasRight) return uid;
  return -1;
}

bool CheckGameEndAfterCall(GameManager& game) {
  // The last seat with lives has won; a winner by an empty hand is found when its turn begins.
  const rules::TableState& table = game.table();
  if (!table.Over() || table.wonByEmptyHand) return false;
  const Turn winner = ToTurn(table.winner);
  if (game.LocalSeatIs(winner))
    game.ShowResultAfterDelay2("call", winner, game.GetMaxPlayers());
  else
    game.ShowResultAfterDelay("call", winner, game.GetMaxPlayers());
  return true;
}

void RedrawLivesRow(const TableScene& scene, int index, int lives) {
  const std::array<engine::Image*, 3>* rows[] = {&scene.mLocalLivesImage, &scene.mRemoteLivesImage,
                                                 &scene.mRemoteLivesImage2,
                                                 &scene.mRemoteLivesImage3};
  for (int icon = 0; icon < 3; ++icon)
    if (engine::Image* image = (*rows[index])[static_cast<size_t>(icon)])
      image->sprite = icon >= lives ? TableScene::kLifeLostSprite : TableScene::kLifeSprite;
}

}  // namespace

void GameManager::OnOpenBluff() {
  if (!mTable.OthersLay(mTable.turn)) return;  // nothing to call
  if (isLocalTurn && mCloseToTimeout) return;
  if (IsOnline() &&
      (isLocalTurn || (network().IsMasterClient() && IsSubstituteAt(GetIndexForTurnIndicator()))))
    network().SendShowOpen();
  HideAllMarkers();
  ClearSelection();
  ShowOpenCards();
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
  ShowCallers(scene(), PositionIndexOf(mCalled), PositionIndexOf(mCaller));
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
  FillOpenView(scene(), mShuffleOpenCards, true);
  for (OpenViewCard* slot : mCardsInOpenView)
    if (slot && slot->mButton) slot->mButton->interactable = isLocalTurn;

  if (isLocalTurn)
    CallDetails(scene(), PositionIndexOf(mCalled));
  else
    CallDetails_AI();
  if (callback) callback();
}

void GameManager::CallDetails_AI() {
  SetInfoLine(NameAt(PositionIndexOf(mCaller)) + " is calling " +
              NameAt(PositionIndexOf(mCalled)) + "'s bluff.");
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
  StartRoutine(RevealAll(*this, {}));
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
  if (!StartRoutine(RevealAll(*this, callback)) && callback) callback();
}

void GameManager::ShowAllCardsInOpenView(JobQueueComplete callback) {
  if (!StartRoutine(RevealAll(*this, callback)) && callback) callback();
}

void GameManager::OnOpen(bool callerWasRight, JobQueueComplete callback) {
  mGameState = GameState::OnOpenCard;
  mOngoingRound = false;  // the next turn restarts the timer; the close must not time out
  if (mOpenWindow) mOpenWindow->SetActive(true);
  if (mOpenWindowDialog) {
    engine::CurrentTweenManager().KillTarget(&mOpenWindowDialog->transform());
    mOpenWindowDialog->transform().localPosition = kPanelHome;
  }
  ShowCallers(scene(), PositionIndexOf(mCalled), PositionIndexOf(mCaller));
  if (mShuffleOpenCards.size() != static_cast<size_t>(mTable.lastLay.size()))
    mShuffleOpenCards = CardsOf(mTable.lastLay);  // a verdict without its window first
  mRoundCardCount = static_cast<int>(mShuffleOpenCards.size());
  FillOpenView(scene(), mShuffleOpenCards, false);
  SetInfoLine(callerWasRight ? "Correct Call" : "Incorrect Call");
  if (!ResolveCall(callerWasRight)) {
    if (callback) callback();
    return;
  }
  if (!CheckGameEndAfterCall(*this)) StartRoutine(CloseOpenWindowRoutine(callerWasRight, {}));
  if (callback) callback();
}

bool GameManager::ResolveCall(bool callerWasRight) {
  const std::vector<Card*> pile = CardsOf(mTable.pile);
  const Turn caller = mCurrentTurn();
  rules::Events events;
  if (!Play(rules::Move::Call(ToInt(caller), CardForVerdict(mTable, mPickedUid, callerWasRight)),
            &events)) {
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

engine::Routine GameManager::CloseOpenWindowRoutine(bool /*callerWasRight*/,
                                                    JobQueueComplete callback) {
  if (!IsOnline()) StartRoutine(RevealAll(*this, {}));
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
  for (int index = 0; index < GetMaxPlayers(); ++index)
    RedrawLivesRow(scene(), index, LivesAt(index));
}

}  // namespace bluff
