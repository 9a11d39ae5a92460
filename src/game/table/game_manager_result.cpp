// The end of the game: the pot, the result rows, the stored counters and the result screen.
#include "engine/services/player_prefs.h"
#include "game/account/player_profile.h"
#include "game/table/game_manager.h"
#include "game/table/stats_keys.h"
#include "game/table/table_panels.h"

namespace bluff {
namespace {

void AddToCounter(std::string_view key) {
  if (engine::PlayerPrefs::store())
    engine::PlayerPrefs::SetInt(key, engine::PlayerPrefs::GetInt(key) + 1);
}

// The stored counters of the local player's matches.
void OnLocalWin() {
  AddToCounter(kGamesPlayedKey);
  AddToCounter(kGamesWonKey);
}

void OnLocalLoss() {
  AddToCounter(kGamesPlayedKey);
  AddToCounter(kGamesLostKey);
}

// The result row of a position: its avatar, name and stake, and the pot for the winner.
void FillRow(const GameManager& game, int index, bool winner, int pot) {
  const TableScene& scene = game.scene();
  ResultHandler* row = scene.mResultRows[static_cast<size_t>(index)];
  if (!row) return;
  const int stake = game.StakeAt(index);
  if (winner)
    row->SetWinner(scene.PictureAt(index), scene.NameAt(index), stake, pot, index == 0);
  else
    row->SetLoser(scene.PictureAt(index), scene.NameAt(index), stake, index == 0);
}

// Waits, then declares through the ordinary path, so a result declared in the meantime turns this
// one into a no-op. The callback comes after the declaration, which holds back whatever waits on
// it until then.
engine::Routine DeclareAfterDelay(GameManager& game, Turn seat, bool local,
                                  JobQueueComplete callback) {
  co_await engine::Wait(kWinnerDelay);
  if (local)
    game.DeclareLocalPlayerAsWinner("after delay", seat, game.GetMaxPlayers());
  else
    game.DeclareRemotePlayerAsWinner("after delay", seat, game.GetMaxPlayers());
  if (callback) callback();
}

}  // namespace

// The winner recorded and announced is mTurn, not the seat passed in, so this is only for a win by
// the local player.
void GameManager::DeclareLocalPlayerAsWinner(const std::string& /*text*/, Turn /*seat*/,
                                             int seatCount) {
  if (mResultDeclared) return;  // one result per match: the pot is paid once
  mResultDeclared = true;
  for (int index = 0; index < 4; ++index)
    if (auto* row = mResultRows[static_cast<size_t>(index)])
      row->gameObject()->SetActive(index < seatCount);
  const int pot = GetTableCoins();
  // The whole pot is added to the scene's balance and the wallet, and the new balance is stored if
  // there is a store. An offline table has already taken the local stake from both, so it is not
  // subtracted again.
  Coins += pot;
  mHost->AddToWallet(pot);
  if (engine::PlayerPrefs::store()) PlayerProfile::SetCoins(Coins);
  FillRow(*this, 0, true, pot);
  OnLocalWin();
  for (int index = 1; index < seatCount && index < 4; ++index) FillRow(*this, index, false, pot);
  mWinnerTurn = mTurn;
  mIsInMatch = false;
  onResultDeclared.Invoke(mTurn);
  ShowResult();
}

void GameManager::DeclareRemotePlayerAsWinner(const std::string& text, Turn seat, int seatCount) {
  // Handed over before mResultDeclared is touched: the local path checks and sets that flag
  // itself, and would pay nothing if it were already set here.
  if (LocalSeatIs(seat)) {
    DeclareLocalPlayerAsWinner(text, seat, seatCount);
    return;
  }
  if (mResultDeclared) return;
  mResultDeclared = true;
  HideWindow(mLocalActionButtons);
  for (int index = 0; index < 4; ++index)
    if (auto* row = mResultRows[static_cast<size_t>(index)])
      row->gameObject()->SetActive(index < seatCount);
  const int pot = GetTableCoins();
  FillRow(*this, 0, false, pot);
  OnLocalLoss();
  // A seat without a position gives a negative index, which matches no row, so every row then
  // shows a loser. Position 0 has its loser row already, and the loop starts at 1.
  const int winnerIndex = PositionIndexOf(seat);
  for (int index = 1; index < seatCount && index < 4; ++index)
    FillRow(*this, index, index == winnerIndex, pot);
  mWinnerTurn = seat;
  mIsInMatch = false;
  onResultDeclared.Invoke(seat);
  ShowResult();
}

void GameManager::ShowResultAfterDelay(const std::string& /*text*/, Turn seat, int /*seatCount*/,
                                       JobQueueComplete callback) {
  // Once started, the routine runs the callback after declaring. If it can't be started the
  // callback runs here instead, so that the caller isn't left waiting.
  if (!StartRoutine(DeclareAfterDelay(*this, seat, false, callback)) && callback) callback();
}

void GameManager::ShowResultAfterDelay2(const std::string& /*text*/, Turn seat, int /*seatCount*/,
                                        JobQueueComplete callback) {
  if (!StartRoutine(DeclareAfterDelay(*this, seat, true, callback)) && callback) callback();
}

void GameManager::DeclareGameWinner(Turn seat) {
  DeclareRemotePlayerAsWinner("winner message", seat, GetMaxPlayers());
}

void GameManager::ShowResult() {
  // If either screen is up, the network and the host must not be told of the result a second time.
  // Matchmaking also holds the screen back, but the winner and the coins are settled before this
  // method is called.
  for (auto* screen : {mResultScreen, mRematchWaitScreen})
    if (screen && screen->activeSelf()) return;
  if (mHost->IsShowingMatchmakingScreen()) return;
  network().OnResultShown();
  HideWindow(mWaitingForNextGame);
  FetchedLatestData();
  mHost->OnResultScreen();
  mOngoingRound = false;
  for (engine::Image* fill : mPlayerTimersImage)
    if (fill) fill->SetFillAmount(0);
  HideAllMarkers();
  ClearMarkerFlags();
  for (auto* indicator : mTurnIndicators) HideWindow(indicator);
  // The button is disabled, not hidden; OnPlayOffline makes it usable again for the next offline
  // table.
  if (mBackButton)
    if (auto* button = mBackButton->GetComponent<engine::Button>()) button->interactable = false;
  if (!IsOnline()) mEndGame = true;
  HideWindow(mGameScreen);
  if (mStatsHandler) mStatsHandler->Refresh();
  SlideIn(mResultScreen);
}

}  // namespace bluff
