// Passing, the pass and timeout signs, turns that run out of time, and the end of a round when
// everybody but the last layer has passed.
#include <algorithm>

#include "engine/tween/tween.h"
#include "game/table/game_manager.h"

namespace bluff {
namespace {

constexpr engine::Vec3 kLocalSign{-338, -55, 0};
constexpr engine::Vec3 kLeftSign{-336.2f, 98.9f, 0};
constexpr engine::Vec3 kTopSign{128.4f, 247.9f, 0};
constexpr engine::Vec3 kRightSign{360.7f, 69.1f, 0};

}  // namespace

void GameManager::PlaySign(engine::GameObject* sign, Turn seat) {
  if (!sign) return;
  const int index = PositionIndexOf(seat);
  engine::Vec3 at = kLocalSign;
  if (index == 1) at = Is2PlayerMode() ? kTopSign : kLeftSign;
  if (index == 2) at = Is3PlayerMode() ? kRightSign : kTopSign;
  if (index == 3) at = kRightSign;
  auto& t = sign->transform();
  engine::CurrentTweenManager().KillTarget(&t);
  t.localPosition = at;
  t.localScale = {0, 0, 1};
  sign->SetActive(true);
  auto get = [&t] { return t.localScale; };
  auto set = [&t](engine::Vec3 s) { t.localScale = s; };
  engine::TweenTo<engine::Vec3>(get, set, engine::Vec3{1.2f, 1.2f, 1}, 0.5f).SetTarget(&t);
  engine::TweenTo<engine::Vec3>(get, set, engine::Vec3{1, 1, 1}, 0.5f).SetDelay(0.5f).SetTarget(&t);
  engine::WeakRef<engine::GameObject> weak(sign);
  engine::DelayedCall(1.f, [weak] {
    if (auto* s = weak.get()) s->SetActive(false);
  }).SetTarget(&t);
}

void GameManager::HandlePasses(bool isTimeoutFlag) {
  handlePassCount = !isTimeoutFlag;
  handleTimeoutCount = isTimeoutFlag;
  handledBluffCount = false;
  HideAllMarkers();
  const int index = PositionIndexOf(mCurrentTurn);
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

void GameManager::DiscardPile() {
  for (Card* card : mCenterCards) card->Reset(mDeck->gameObject(), false);
}

bool GameManager::RoundEndsOnPasses() {
  PassedAt(PositionIndexOf(mCurrentTurn)) = true;
  int passed = 0;
  for (int index = 0; index < GetMaxPlayers(); ++index) {
    if (index > 0 && OutOfLivesAt(index)) PassedAt(index) = true;  // an empty seat cannot act
    passed += PassedAt(index) ? 1 : 0;
  }
  return passed >= GetMaxPlayers() - 1;
}

void GameManager::OnPlayerSelectedPass(JobQueueComplete callback) {
  mGameState = GameState::OnPass;
  mPassedTurn = mCurrentTurn;
  PlaySign(mPassObject, mCurrentTurn);
  ClearSelection();

  if (!Is2PlayerMode()) {
    const bool roundEnds = RoundEndsOnPasses();
    HandlePasses(false);
    if (roundEnds) {
      ClearAllPassFlags();
      mClaimedThisRound = false;
      DiscardPile();
      SetInfoLine("");
      SetRoundLabel("");
      mOpenCards.clear();
      mCenterCards.clear();
    }
    OnTurnEnd();
    if (callback) callback();
    return;
  }

  mOpenCards.clear();
  SetInfoLine("");
  SetRoundLabel("");
  HideAllMarkers();
  handledBluffCount = handlePassCount = false;
  (LocalSeatIs(mCurrentTurn) ? mPlayer2Passed : mPlayer3Passed) = true;
  HandlePasses(false);
  mClaimedThisRound = false;
  DiscardPile();
  mCenterCards.clear();
  if (mPlayer2Passed && mPlayer3Passed) {
    mPlayer2Passed = mPlayer3Passed = false;
    BeginTurnOf(mCurrentTurn);  // the passer begins the new round
    StartRoundTimer();
  } else {
    OnTurnEnd();
  }
  if (callback) callback();
}

void GameManager::WithdrawUnsettledLay() {
  const bool unsettled = !mOpenCards.empty() && mOpenCardsTurn == mCurrentTurn;
  if (!unsettled && !mOpenCards.empty()) return;
  auto inHand = [this, unsettled](Card* card) {
    engine::GameObject* parent = card->gameObject()->parent();
    if (!unsettled) return parent == mPlayer1Hand;
    return parent && (parent == mPlayer1Hand || parent == mPlayer2Hand || parent == mPlayer3Hand ||
                      parent == mPlayer4Hand);
  };
  auto withdraw = [&](std::vector<Card*>& list) {
    std::erase_if(list, [&](Card* card) {
      if (!inHand(card)) return false;
      if (card->gameObject()->parent() == mPlayer1Hand) card->ClearSelection();
      return true;
    });
  };
  withdraw(mOpenCards);
  withdraw(mCenterCards);
}

void GameManager::EndRoundForPlayer(Turn seat, JobQueueComplete callback) {
  ClearMarkerFlags();
  mCloseToTimeout = false;
  PlaySign(mTimeoutObject, seat);
  mTimeoutTurn = seat;
  HandlePasses(true);
  for (Card* card : mCardsForRound) card->ClearSelection();

  if (LocalSeatIs(seat) && ++mTimeOuts >= 2) {
    mOngoingRound = false;
    Invoke("OnTimeOut", 1.f, [this] { OnTimeOut(); });
    if (callback) callback();
    return;
  }
  mCardsForRound.clear();
  WithdrawUnsettledLay();

  bool roundEnds = true;
  if (!Is2PlayerMode()) {
    roundEnds = RoundEndsOnPasses();
    if (roundEnds) ClearAllPassFlags();
  } else {
    mRoundBluffValue.clear();
  }
  if (roundEnds) {
    mClaimedThisRound = false;
    if (mCenterPile) {
      std::vector<Card*> under;
      for (size_t i = 0; i < mCenterPile->childCount(); ++i)
        if (auto* card = mCenterPile->GetChild(i)->GetComponent<Card>()) under.push_back(card);
      for (Card* card : under) card->Reset(mDeck->gameObject(), false);
    }
    SetInfoLine("");
    SetRoundLabel("");
    mOpenCards.clear();
    mCenterCards.clear();
    for (PlayerBluff* marker : mPlayerBluffs)
      if (marker) marker->Hide();
    for (PlayerBluff* marker : mPlayerPasses)
      if (marker && marker->CountText() != "Timeout") marker->Hide();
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
