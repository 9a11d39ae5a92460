// The computer seats: handing a seat's turn to the computer player, the offline resolution of
// its calls with the game-end check that follows, and taking a seat over in the middle of a turn.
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
  StartRoutine(OnPlayAITurn(mCurrentTurn()));
}

engine::Routine GameManager::OnPlayAITurn(Turn seat) {
  // A computer seat that is handed the very first turn waits for the match to go live, rather
  // than leaving the table stuck on a turn nobody plays.
  if (!mIsInMatch)
    co_await engine::WaitUntil([this] { return mIsInMatch || mEndGame || mResultDeclared; });
  co_await engine::Wait(kFindHandDelay);
  if (mEndGame || mResultDeclared || !mAIManager || mCurrentTurn() != seat) co_return;
  if (!IsOnline() && Is2PlayerMode()) {
    mAIManager->OnTurn(mPlayer3Hand, seat);
    co_return;
  }
  if (IsOnline() && !network().IsMasterClient()) co_return;
  const int index = PositionIndexOf(seat);
  engine::GameObject* hand = HandAtPosition(index);
  if (!hand || OutOfLivesAt(index)) co_return;
  if (mTable.Over() && mTable.winner == ToInt(seat)) {
    ShowResultAfterDelay("empty hand", seat, GetMaxPlayers());
    co_return;
  }
  mAIManager->OnTurn(hand, seat);
}

void GameManager::OnBluff_AI() {
  OnSelectedBluff(mRoundBluffValue());
}

void GameManager::OnOpen_AI(const std::string& rank, int slot) {
  mGameState = GameState::OnOpenCard;
  mOngoingRound = false;
  mCorrectBluff = rank != mRoundBluffValue();
  ShowVerdictBadges(mCorrectBluff);
  mRoundCardCount = static_cast<int>(mTable.lastLay.size());
  DisableSlots();
  for (size_t k = 0; k < mCardsInOpenView.size(); ++k)
    if (OpenViewCard* view = mCardsInOpenView[k]) view->ShowBack(static_cast<int>(k) != slot);
  SetInfoLine(mCorrectBluff ? "Correct Call" : "Incorrect Call");
  if (!ResolveCall(mCorrectBluff)) return;
  if (mTable.Over() && !mTable.wonByEmptyHand) mWinnerTurn = ToTurn(mTable.winner);
  Invoke("AfterComputerCall", kAICallEndDelay, [this] { AfterComputerCall(); });
}

void GameManager::AfterComputerCall() {
  // The last seat with lives wins at once; otherwise the window closes and the call's winner
  // begins the next round.
  if (mTable.Over() && !mTable.wonByEmptyHand) {
    const Turn winner = ToTurn(mTable.winner);
    if (LocalSeatIs(winner))
      DeclareLocalPlayerAsWinner("call", winner, GetMaxPlayers());
    else
      DeclareRemotePlayerAsWinner("call", winner, GetMaxPlayers());
    return;
  }
  CloseOpenWindow(mCorrectBluff);
}

void GameManager::ContinueAITurn() {
  if (!mAIManager) return;
  if (IsOnline() && !(network().IsConnected() && network().IsMasterClient())) return;
  mAIManager->mGame = this;
  mAIManager->ContinueTurn();
}

}  // namespace bluff
