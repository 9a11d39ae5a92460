// Passing, the pass and timeout signs, turns that run out of time, and the end of a round when
// everybody but the last layer has passed.
#include <algorithm>

#include "engine/tween/tween.h"
#include "game/table/game_manager.h"
#include "game/table/table_panels.h"

namespace bluff {
namespace {

constexpr engine::Vec3 kLocalSign{-338, -55, 0};
constexpr engine::Vec3 kLeftSign{-336.2f, 98.9f, 0};
constexpr engine::Vec3 kTopSign{128.4f, 247.9f, 0};
constexpr engine::Vec3 kRightSign{360.7f, 69.1f, 0};

// The pass or timeout sign pops up by the seat's place and goes a second later.
void PlaySign(const GameManager& game, engine::GameObject* sign, Turn seat) {
  if (!sign) return;
  // The places follow ApplySeatLayout: with two seats position 1 plays from the top, with three
  // seats position 2 plays from the right. Position 0, or a seat without a position, keeps the
  // local place.
  const int index = game.PositionIndexOf(seat);
  engine::Vec3 at = kLocalSign;
  if (index == 1) at = game.Is2PlayerMode() ? kTopSign : kLeftSign;
  if (index == 2) at = game.Is3PlayerMode() ? kRightSign : kTopSign;
  if (index == 3) at = kRightSign;
  auto& t = sign->transform();
  // The hide below is tagged with this same transform, so killing the target also drops an earlier
  // sign's pending hide, which would otherwise cut this sign short.
  engine::CurrentTweenManager().KillTarget(&t);
  t.localPosition = at;
  t.localScale = {0, 0, 1};
  sign->SetActive(true);
  auto get = [&t] { return t.localScale; };
  auto set = [&t](engine::Vec3 s) { t.localScale = s; };
  engine::TweenTo<engine::Vec3>(get, set, engine::Vec3{1.2f, 1.2f, 1}, 0.5f).SetTarget(&t);
  // Both tweens drive the same scale, so the second waits for the first: up to 1.2 by 0.5 s, back
  // to 1 by 1 s, when the hide is due.
  engine::TweenTo<engine::Vec3>(get, set, engine::Vec3{1, 1, 1}, 0.5f).SetDelay(0.5f).SetTarget(&t);
  engine::WeakRef<engine::GameObject> weak(sign);
  engine::DelayedCall(1.f, [weak] {
    if (auto* s = weak.get()) s->SetActive(false);
  }).SetTarget(&t);
}

void ShowRoundDiscarded(const TableScene& scene, const std::vector<Card*>& pile) {
  // Everybody else passed: the pile goes out of play, face down on the deck.
  for (Card* card : pile) card->Reset(scene.mDeck->gameObject(), false);
  scene.SetInfoLine("");
  scene.SetRoundLabel("");
}

}  // namespace

void GameManager::HandlePasses(bool isTimeoutFlag) {
  HandlePassesOf(mCurrentTurn(), isTimeoutFlag);
}

void GameManager::HandlePassesOf(Turn seat, bool isTimeoutFlag) {
  // Exactly one of the pass and timeout flags is set and the claim flag is cleared. This happens
  // even for a seat without a position; only its marker is skipped.
  handlePassCount = !isTimeoutFlag;
  handleTimeoutCount = isTimeoutFlag;
  handledBluffCount = false;
  HideAllMarkers();
  const int index = PositionIndexOf(seat);
  if (index < 0) return;
  if (PlayerBluff* marker = mPlayerPasses[static_cast<size_t>(index)])
    marker->ShowPass(isTimeoutFlag ? "Timeout" : "Pass");
}

void GameManager::OnPass() {
  if (IsOnline())
    network().SendPass();
  else
    OnPlayerSelectedPass();
}

void GameManager::OnPlayerSelectedPass(JobQueueComplete callback) {
  // Read before Play, since an accepted move may hand the turn on; the pile is copied before it
  // too, as a discarded round takes it out of play.
  const Turn passer = mCurrentTurn();
  mGameState = GameState::OnPass;
  mPassedTurn = passer;
  PlaySign(*this, mPassObject, passer);
  ClearSelection();
  if (Is2PlayerMode()) {
    SetInfoLine("");
    SetRoundLabel("");
    HideAllMarkers();
    handledBluffCount = handlePassCount = false;
  }
  HandlePasses(false);
  const std::vector<Card*> pile = CardsOf(mTable.pile);
  rules::Events events;
  if (Play(rules::Move::Pass(ToInt(passer)), &events)) {
    mLastPlayedTurn = passer;
    if (events.find(rules::EventKind::RoundDiscarded)) ShowRoundDiscarded(scene(), pile);
    OnTurnEnd();
  }
  if (callback) callback();
}

void GameManager::EndRoundForPlayer(Turn seat, JobQueueComplete callback) {
  ClearMarkerFlags();
  mCloseToTimeout = false;
  PlaySign(*this, mTimeoutObject, seat);
  mTimeoutTurn = seat;
  HandlePasses(true);
  for (Card* card : mCardsForRound) card->ClearSelection();

  // The && keeps other seats' timeouts from being counted. The first local one makes the count 1
  // and the turn ends below; the second makes it 2, and the client leaves a second later with no
  // move played.
  if (LocalSeatIs(seat) && ++mTimeOuts >= 2) {
    mOngoingRound = false;
    Invoke("OnTimeOut", 1.f, [this] { OnTimeOut(); });
    if (callback) callback();
    return;
  }
  mCardsForRound.clear();
  // A lay still waiting for its rank goes back to its hand before the timeout is played as a move.
  WithdrawPendingLay();

  const Turn timedOut = mCurrentTurn();
  const std::vector<Card*> pile = CardsOf(mTable.pile);
  rules::Events events;
  if (Play(rules::Move::TimeOut(ToInt(timedOut)), &events)) {
    mLastPlayedTurn = timedOut;
    if (events.find(rules::EventKind::RoundDiscarded)) {
      ShowRoundDiscarded(scene(), pile);
      for (PlayerBluff* marker : mPlayerBluffs)
        if (marker) marker->Hide();
      // The timeout sign HandlePasses has just put up must outlast the discard, so markers reading
      // Timeout stay while the pass signs go.
      for (PlayerBluff* marker : mPlayerPasses)
        if (marker && marker->CountText() != "Timeout") marker->Hide();
    }
  }
  for (auto* window : {mBluffWindow, mSelectOneCardWindow, mSixCardLimitWindow, mOpenWindow})
    HideWindow(window);
  OnTurnEnd();
  if (callback) callback();
}

void GameManager::OnTimeOut() {
  mHost->SetPaused(false);
  network().LeaveAfterTimeouts();
}

}  // namespace bluff
