// The computer seats' side of the table: the offline resolution of their calls with the game-end
// check that follows, and taking a seat over in the middle of a turn. When a computer seat's turn
// begins, AIManager waits for the live match and plays it.
#include "engine/core/engine.h"
#include "game/table/game_manager.h"

namespace bluff {
namespace {

void AfterComputerCall(GameManager& game) {
  // The last seat with lives wins at once; otherwise the window closes and the call's winner
  // begins the next round.
  const rules::TableState& table = game.table();
  if (table.Over() && !table.wonByEmptyHand) {
    const Turn winner = ToTurn(table.winner);
    if (game.LocalSeatIs(winner))
      game.DeclareLocalPlayerAsWinner("call", winner, game.GetMaxPlayers());
    else
      game.DeclareRemotePlayerAsWinner("call", winner, game.GetMaxPlayers());
    return;
  }
  game.CloseOpenWindow(game.mCorrectBluff);
}

}  // namespace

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
  Invoke("AfterComputerCall", kAICallEndDelay, [this] { AfterComputerCall(*this); });
}

void GameManager::ContinueAITurn() {
  if (!mAIManager) return;
  if (IsOnline() && !(network().IsConnected() && network().IsMasterClient())) return;
  mAIManager->mGame = this;
  mAIManager->ContinueTurn();
}

}  // namespace bluff
