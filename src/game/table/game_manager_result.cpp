// The end of the game: the pot, the result rows, the stored counters and the result screen.
#include "engine/services/player_prefs.h"
#include "game/account/player_profile.h"
#include "game/table/game_manager.h"
#include "game/table/stats_keys.h"

namespace bluff {
namespace {

void AddToCounter(std::string_view key) {
  if (engine::PlayerPrefs::store())
    engine::PlayerPrefs::SetInt(key, engine::PlayerPrefs::GetInt(key) + 1);
}

}  // namespace

int GameManager::GetTableCoins() const {
  int pot = mTableChipsBet;
  for (int index = 1; index < GetMaxPlayers(); ++index)
    pot += mProfileBetCoins[static_cast<size_t>(index)];
  return pot;
}

void GameManager::OnLocalWin() {
  AddToCounter(kGamesPlayedKey);
  AddToCounter(kGamesWonKey);
}

void GameManager::OnLocalLoss() {
  AddToCounter(kGamesPlayedKey);
  AddToCounter(kGamesLostKey);
}

std::string GameManager::PictureAt(int index) const {
  if (index < 0 || index > 3) return {};
  const engine::Image* image = mProfileSprites[static_cast<size_t>(index)];
  return image ? image->sprite : std::string();
}

std::string GameManager::NameAt(int index) const {
  if (index < 0 || index > 3) return {};
  const engine::Text* label = mProfileNames[static_cast<size_t>(index)];
  return label ? label->text : std::string();
}

void GameManager::FillRow(int index, bool winner, int pot) {
  ResultHandler* row = mResultRows[static_cast<size_t>(index)];
  if (!row) return;
  const int stake = index == 0 ? mTableChipsBet : mProfileBetCoins[static_cast<size_t>(index)];
  if (winner)
    row->SetWinner(PictureAt(index), NameAt(index), stake, pot, index == 0);
  else
    row->SetLoser(PictureAt(index), NameAt(index), stake, index == 0);
}

void GameManager::DeclareLocalPlayerAsWinner(const std::string& /*text*/, Turn /*seat*/,
                                             int seatCount) {
  if (mResultDeclared) return;  // one result per match: the pot is paid once
  mResultDeclared = true;
  for (int index = 0; index < 4; ++index)
    if (auto* row = mResultRows[static_cast<size_t>(index)])
      row->gameObject()->SetActive(index < seatCount);
  const int pot = GetTableCoins();
  Coins += pot;
  mHost->AddToWallet(pot);
  if (engine::PlayerPrefs::store()) PlayerProfile::SetCoins(Coins);
  FillRow(0, true, pot);
  OnLocalWin();
  for (int index = 1; index < seatCount && index < 4; ++index) FillRow(index, false, pot);
  mWinnerTurn = mTurn;
  mIsInMatch = false;
  onResultDeclared.Invoke(mTurn);
  ShowResult();
}

void GameManager::DeclareRemotePlayerAsWinner(const std::string& text, Turn seat, int seatCount) {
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
  FillRow(0, false, pot);
  OnLocalLoss();
  const int winnerIndex = PositionIndexOf(seat);
  for (int index = 1; index < seatCount && index < 4; ++index)
    FillRow(index, index == winnerIndex, pot);
  mWinnerTurn = seat;
  mIsInMatch = false;
  onResultDeclared.Invoke(seat);
  ShowResult();
}

engine::Routine GameManager::DeclareAfterDelay(Turn seat, bool local, JobQueueComplete callback) {
  co_await engine::Wait(kWinnerDelay);
  if (local)
    DeclareLocalPlayerAsWinner("after delay", seat, GetMaxPlayers());
  else
    DeclareRemotePlayerAsWinner("after delay", seat, GetMaxPlayers());
  if (callback) callback();
}

void GameManager::ShowResultAfterDelay(const std::string& /*text*/, Turn seat, int /*seatCount*/,
                                       JobQueueComplete callback) {
  if (!StartRoutine(DeclareAfterDelay(seat, false, callback)) && callback) callback();
}

void GameManager::ShowResultAfterDelay2(const std::string& /*text*/, Turn seat, int /*seatCount*/,
                                        JobQueueComplete callback) {
  if (!StartRoutine(DeclareAfterDelay(seat, true, callback)) && callback) callback();
}

void GameManager::DeclareGameWinner(Turn seat) {
  DeclareRemotePlayerAsWinner("winner message", seat, GetMaxPlayers());
}

void GameManager::ShowResult() {
  for (auto* screen : {mResultScreen, mRematchWaitScreen})
    if (screen && screen->activeSelf()) return;
  if (mHost->IsShowingMatchmakingScreen()) return;
  network().OnResultShown();
  HideWindow(mWaitingForNextGame);
  mHost->OnResultScreen();
  mOngoingRound = false;
  for (engine::Image* fill : mPlayerTimersImage)
    if (fill) fill->SetFillAmount(0);
  HideAllMarkers();
  ClearMarkerFlags();
  for (auto* indicator : mTurnIndicators) HideWindow(indicator);
  if (mBackButton)
    if (auto* button = mBackButton->GetComponent<engine::Button>()) button->interactable = false;
  if (!IsOnline()) mEndGame = true;
  HideWindow(mGameScreen);
  if (mStatsHandler) mStatsHandler->Refresh();
  SlideIn(mResultScreen);
}

}  // namespace bluff
