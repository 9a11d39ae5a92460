// Leaves and takeover: a seat whose player left is a computer substitute from then on, played by
// the master client (or by this client once the table plays offline); the leave notice; the
// master's duties when the role changes; a finished connection check; and the disconnected
// screen of a client that lost the room.
#include <spdlog/spdlog.h>

#include <algorithm>

#include "game/table/game_manager.h"
#include "game/table/table_panels.h"

namespace bluff {
namespace {

constexpr float kQuitToastTime = 2.f;
constexpr const char* kQuitToastSuffix = " has left the table. AI takes over.";

// A seat name ("Turn1" to "Turn4") as the room service carries it; Other for anything else.
Turn SeatNamed(const std::string& name) {
  static constexpr std::string_view kPrefix = "Turn";
  if (name.size() != kPrefix.size() + 1 || name.compare(0, kPrefix.size(), kPrefix) != 0)
    return Turn::Other;
  return ToTurn(name.back() - '1');
}

// The seat at the position has lost the game (its lives ran out).
bool LostAt(const GameManager& game, int index) {
  const Turn seat = game.SeatAtPosition(index);
  return seat == Turn::Other || game.table().out[static_cast<size_t>(ToInt(seat))];
}

}  // namespace

void GameManager::TakeOverTurn() {
  if (mGameState != GameState::YetToPlay)
    ContinueAITurn();
  else
    OnRemotePlayerTurn();
}

bool GameManager::MakeSubstitute(int index) {
  if (index <= 0 || index >= GetMaxPlayers() || IsSubstituteAt(index) || LostAt(*this, index))
    return false;
  SetSubstitute(index, true);
  ShowPlayerQuitToast(NameAt(index));
  return true;
}

// --- a player left the room ----------------------------------------------------------------------

void GameManager::OnPlayerDisconnected(const std::string& seatName) {
  const ScreenID screen = host().CurrentScreen();
  if (screen == ScreenID::FindingMatch) return;
  // At three and four seats a leaver's seat is a substitute at the rematch too; a two-seat
  // table left alone while waiting for it plays the rematch offline.
  if (!Is2PlayerMode()) return OnSeatLeft(seatName);
  if (screen == ScreenID::WaitingForRematch) return;
  if (LostAt(*this, 1) || !mIsInMatch) return;
  SetSubstitute(1, true);
  ShowPlayerQuitToast(NameAt(1));
  // The match goes on against the computer, still inside the room.
  SetFakeMultiplayer(true);
  SetAIMode(true);
  if (!LocalSeatIs(mCurrentTurn())) TakeOverTurn();
}

void GameManager::OnP3Disconnect(const std::string& seatName) {
  OnSeatLeft(seatName);
}

void GameManager::OnP4Disconnect(const std::string& seatName) {
  OnSeatLeft(seatName);
}

void GameManager::OnSeatLeft(const std::string& seatName) {
  const Turn seat = SeatNamed(seatName);
  const int index = PositionIndexOf(seat);
  if (index <= 0 || index >= GetMaxPlayers()) {
    spdlog::warn("table: a leave of \"{}\", which is no other seat here, was ignored", seatName);
    return;
  }
  SetFakeMultiplayer(true);
  ShowPlayerQuitToast(NameAt(index));
  SetSubstitute(index, true);
  if (network().IsMasterClient() && IsFakeAITurn() && mCurrentTurn() == seat &&
      !mIsPlayingFakeTurn) {
    mIsPlayingFakeTurn = true;
    TakeOverTurn();
  }
}

void GameManager::ShowPlayerQuitToast(const std::string& name) {
  if (name.empty()) return;
  const bool onResult = mResultScreen && mResultScreen->activeSelf();
  engine::GameObject* toast = onResult ? mResultQuitToast : mQuitToast;
  engine::Text* text = onResult ? mResultQuitToastText : mQuitToastText;
  ShowWindow(toast);
  if (text) text->text = name + kQuitToastSuffix;
  CancelInvoke("ClosePlayerQuitToast");
  Invoke("ClosePlayerQuitToast", kQuitToastTime, [this] { ClosePlayerQuitToast(); });
}

void GameManager::ClosePlayerQuitToast() {
  HideWindow(mQuitToast);
  HideWindow(mResultQuitToast);
}

void GameManager::OnPlayerDisconnected_BeforeJoiningProom() {
  network().Disconnect();
  host().NoHostFound();
}

// --- the master role changed -------------------------------------------------------------------

void GameManager::OnMasterClientSwitched(int playersInRoom) {
  if (!network().IsMasterClient()) return;
  // The old master may have left before it confirmed a follow-on lay's claim, this client's own
  // lay too: nobody else would confirm it now.
  if (mGameState == GameState::OnBluffCards_SelectedBluff && mTable.rank != rules::kNoRank &&
      !mPendingLay.empty())
    network().SendSelectedBluff(mRoundBluffValue());
  // A substitute's turn that the old master was playing is this client's now.
  if (IsFakeAITurn() && !mIsPlayingFakeTurn && !mResultDeclared) {
    mIsPlayingFakeTurn = true;
    TakeOverTurn();
  }
  if (playersInRoom == 1 && host().CurrentScreen() == ScreenID::CreatingRoom)
    OnPlayerDisconnected_BeforeJoiningProom();
}

// --- a finished connection check ---------------------------------------------------------------

void GameManager::RemovePlayerFromTable(const std::vector<Turn>& answered) {
  SetFakeMultiplayer(true);
  const int seats = GetMaxPlayers();
  auto answeredBy = [&answered](Turn seat) {
    return std::find(answered.begin(), answered.end(), seat) != answered.end();
  };
  std::vector<int> absent;  // remote positions that did not answer (substitutes never do)
  int answers = answeredBy(mTurn) ? 1 : 0;
  for (int index = 1; index < seats; ++index) {
    if (answeredBy(SeatAtPosition(index)))
      ++answers;
    else
      absent.push_back(index);
  }
  const int currentIndex = PositionIndexOf(mCurrentTurn());
  bool madeCurrent = false;  // the seat to act has just become a substitute
  auto substitute = [&](int index) {
    if (MakeSubstitute(index) && index == currentIndex) madeCurrent = true;
  };

  if (answers == 1 && answeredBy(mTurn)) {
    // Nobody else is there: the match goes on offline, the computer playing every other seat.
    SetAIMode(true);
    for (int index : absent) substitute(index);
    if (Is3PlayerMode()) network().Disconnect();
  } else if (!answeredBy(mTurn)) {
    // The others answered each other but not this client: it is the one gone.
    if (Is2PlayerMode()) return;
    if (engine::GameObject* marker = mDisconnectedMarkers[0]; marker && !LostAt(*this, 0))
      marker->SetActive(true);
    if (engine::CanvasGroup* panel = mPlayerCanvasGroup[0]) panel->alpha = 0.5f;
  } else if (Is4PlayerMode() && absent.size() == 2) {
    // One of two silent seats is a substitute: the other one left. Neither: nothing is sure.
    const bool first = IsSubstituteAt(absent[0]), second = IsSubstituteAt(absent[1]);
    if (first != second) substitute(first ? absent[1] : absent[0]);
  } else if (absent.size() == 1) {
    substitute(absent[0]);
  }
  const bool masterPlays = !Is2PlayerMode() && network().IsMasterClient() && IsFakeAITurn();
  if ((madeCurrent || masterPlays) && !mIsPlayingFakeTurn && !mResultDeclared) {
    mIsPlayingFakeTurn = true;
    TakeOverTurn();
  }
}

// --- this client lost the room -----------------------------------------------------------------

void GameManager::OnDisconnectedFromGame() {
  host().SetPaused(false);
  for (engine::GameObject* indicator : mTurnIndicators) HideWindow(indicator);
  mOngoingRound = false;  // nothing more reaches this table
  HideWindow(mResultScreen);
  FetchedLatestData();
  ShowWindow(mDisconnectedDialog);
  host().ShowDisconnectedScreen();
}

}  // namespace bluff
