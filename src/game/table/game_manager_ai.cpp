// The computer seats: handing a seat's turn to the computer player, the offline resolution of
// its calls with the game-end checks that follow, its pick online, and taking a seat over in the
// middle of a turn.
#include "engine/core/engine.h"
#include "game/table/computer_names.h"
#include "game/table/game_manager.h"

namespace bluff {
namespace {

// A uniform draw from the engine's generator, so a seeded engine dresses a table the same way
// every time; without an engine (a bare call), from a clock-seeded one.
std::string DrawName(std::span<const std::string_view> names) {
  static thread_local engine::Random fallback;
  engine::Random& random =
      engine::Engine::Current() ? engine::Engine::Current()->random() : fallback;
  return std::string(names[static_cast<size_t>(random.Range(0, static_cast<int>(names.size())))]);
}

}  // namespace

std::string GameManager::GetGirlsName() {
  return DrawName(FirstGirlsNames());
}
std::string GameManager::GetBoysName() {
  return DrawName(BoysNames());
}
std::string GameManager::GetGirlsName1() {
  return DrawName(SecondGirlsNames());
}

void GameManager::OnAITurn() {
  if (mEndGame || mResultDeclared) return;
  StartRoutine(OnPlayAITurn(mCurrentTurn));
}

engine::Routine GameManager::OnPlayAITurn(Turn seat) {
  // A computer seat that is handed the very first turn waits for the match to go live, rather
  // than leaving the table stuck on a turn nobody plays.
  if (!mIsInMatch)
    co_await engine::WaitUntil([this] { return mIsInMatch || mEndGame || mResultDeclared; });
  co_await engine::Wait(kFindHandDelay);
  if (mEndGame || mResultDeclared || !mAIManager || mCurrentTurn != seat) co_return;
  if (!IsOnline() && Is2PlayerMode()) {
    mAIManager->OnTurn(mPlayer3Hand, mCurrentTurn);
    co_return;
  }
  if (IsOnline() && !network().IsMasterClient()) co_return;
  const int index = PositionIndexOf(mCurrentTurn);
  engine::GameObject* hand = HandAtPosition(index);
  if (!hand || OutOfLivesAt(index)) co_return;
  if (hand->childCount() == 0) {
    ShowResultAfterDelay("empty hand", mCurrentTurn, GetMaxPlayers());
    co_return;
  }
  mAIManager->OnTurn(hand, mCurrentTurn);
}

bool GameManager::AllHandsHoldCards() const {
  for (int index = 0; index < GetMaxPlayers(); ++index)
    if (const engine::GameObject* hand = HandAtPosition(index); !hand || hand->childCount() == 0)
      return false;
  return true;
}

void GameManager::OnBluff_AI() {
  OnSelectedBluff(mRoundBluffValue);
}

void GameManager::OnOpen_AI(const std::string& rank, int slot) {
  mGameState = GameState::OnOpenCard;
  mOngoingRound = false;
  const bool callerWasRight = rank != mRoundBluffValue;
  mCorrectBluff = callerWasRight;
  ShowVerdictBadges(callerWasRight);
  mRoundCardCount = static_cast<int>(mOpenCards.size());
  for (size_t k = 0; k < mCardsInOpenView.size(); ++k) {
    OpenViewCard* view = mCardsInOpenView[k];
    if (!view) continue;
    if (view->mButton) view->mButton->interactable = false;
    view->ShowBack(static_cast<int>(k) != slot);
  }
  SetInfoLine(callerWasRight ? "Correct Call" : "Incorrect Call");
  ApplyCallVerdict(callerWasRight);

  // With the player out, the seat that would be left standing.
  if (P1OutOfLives && !Is2PlayerMode()) {
    mWinnerTurn = Turn::Turn1;
    int standing = -1;
    int out = 0;
    for (int index = 1; index < GetMaxPlayers(); ++index) {
      if (OutOfLivesAt(index))
        ++out;
      else
        standing = index;
    }
    if (standing > 0 && out == GetMaxPlayers() - 2) mWinnerTurn = SeatAtPosition(standing);
  }

  switch (mMode) {
    case Mode::TwoPlayer:
      Invoke("OnOpen_AI2", kAICallEndDelay, [this] { OnOpen_AI2(); });
      break;
    case Mode::ThreePlayer:
      Invoke("OnOpen_AI3", kAICallEndDelay, [this] { OnOpen_AI3(); });
      break;
    case Mode::FourPlayer:
      Invoke("OnOpen_AI4", kAICallEndDelay, [this] { OnOpen_AI4(); });
      break;
  }
}

void GameManager::OnOpen_AI2() {
  if (mLocalLives == 0)
    DeclareRemotePlayerAsWinner("call", SeatAtPosition(1), GetMaxPlayers());
  else if (mRemoteLives == 0)
    DeclareLocalPlayerAsWinner("call", mTurn, GetMaxPlayers());
  else
    CloseOpenWindow(mCorrectBluff);
}

void GameManager::OnOpen_AI3() {
  if (P2OutOfLives && P3OutOfLives)
    DeclareLocalPlayerAsWinner("call", mTurn, GetMaxPlayers());
  else if (P1OutOfLives && (P2OutOfLives || P3OutOfLives))
    DeclareRemotePlayerAsWinner("call", mWinnerTurn, GetMaxPlayers());
  else
    CloseOpenWindow(mCorrectBluff);
}

void GameManager::OnOpen_AI4() {
  const int othersOut = (P2OutOfLives ? 1 : 0) + (P3OutOfLives ? 1 : 0) + (P4OutOfLives ? 1 : 0);
  if (othersOut == 3)
    DeclareLocalPlayerAsWinner("call", mTurn, GetMaxPlayers());
  else if (P1OutOfLives && othersOut == 2)
    DeclareRemotePlayerAsWinner("call", mWinnerTurn, GetMaxPlayers());
  else
    CloseOpenWindow(mCorrectBluff);
}

void GameManager::SelectOpenID_AI(const std::string& rank) {
  mCorrectBluff = rank != mRoundBluffValue;
  ShowVerdictBadges(mCorrectBluff);
  for (OpenViewCard* slot : mCardsInOpenView)
    if (slot && slot->mButton) slot->mButton->interactable = false;
  OnOpen(mCorrectBluff);
  if (IsOnline()) network().SendOpen(mCorrectBluff);
}

bool GameManager::IsFakeAITurn() const {
  const int index = PositionIndexOf(mCurrentTurn);
  switch (mMode) {
    case Mode::TwoPlayer:
      return false;
    case Mode::ThreePlayer:
      return (index == 1 && m2ndPlayerAI) || (index == 2 && m3rdPlayerAI);
    case Mode::FourPlayer:
      return (index == 1 && m2ndPlayerAI) || (index == 2 && m3rdPlayerAI) ||
             (index == 3 && m4thPlayerAI);
  }
  return false;
}

void GameManager::ContinueAITurn() {
  if (!mAIManager) return;
  if (IsOnline() && !(network().IsConnected() && network().IsMasterClient())) return;
  mAIManager->mGame = this;
  mAIManager->ContinueTurn();
}

}  // namespace bluff
