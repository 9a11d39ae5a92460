// The way into a random online table: matchmaking with its finding-match screen and timer, the
// room closed after 15 s, computer substitutes after 20 s (or the offline match when alone, or
// the disconnected screen without internet), leaving matchmaking, and the screens and stake of
// the match start. The room session itself is the network's (RoomServiceManager).
#include <spdlog/spdlog.h>

#include <charconv>
#include <exception>

#include "engine/core/engine.h"
#include "engine/services/player_prefs.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "game/config/game_skin_data.h"
#include "game/table/computer_names.h"
#include "game/table/fake_player_data.h"
#include "game/table/game_manager.h"
#include "game/table/table_panels.h"
#include "game/table/table_setup.h"

namespace bluff {
namespace {

std::string TwoDigits(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::string TableSetup::FindingMatchLabel(float seconds) {
  const int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
  const int minutes = whole / 60;
  return (minutes == 0 ? std::string("00") : TwoDigits(minutes)) + ":" + TwoDigits(whole % 60);
}

TableSetup::SubstituteRecord TableSetup::Substitute(int record) {
  // The scene's substitute-player records, once the scene has made them.
  const FakePlayersData& records = BackendServiceManager::mFakePlayersData();
  if (record >= 0 && record < static_cast<int>(records.size())) {
    const FakePlayerData& data = records[static_cast<size_t>(record)];
    int avatar = 0;
    const auto [end, error] =
        std::from_chars(data.id.data(), data.id.data() + data.id.size(), avatar);
    if (!data.name.empty() && error == std::errc() && end == data.id.data() + data.id.size())
      return {data.name, avatar};
  }
  try {
    const auto& profiles = GameSkinData::currentGameData().onlineAIPlayerProfiles();
    if (record >= 0 && record < static_cast<int>(profiles.size()))
      return {profiles[static_cast<size_t>(record)].playerName(),
              profiles[static_cast<size_t>(record)].avatarID()};
  } catch (const std::exception&) {
    // No configuration in this process (a test of the table alone): the built-in names serve.
  }
  return {GetBoysName(), kBoysAvatarFirst + record};
}

bool TableSetup::IsConnectedToInternet() {
  return Game::isConnectedToInternet();
}

void TableSetup::ShowPot() {
  mBetAmount = mGame.GetTableCoins();
  if (mPanels.mBetLabel) mPanels.mBetLabel->text = "Bet: " + std::to_string(mBetAmount);
}

void TableSetup::Update() {
  if (mFindingMatch) FindingMatchTimer(engine().deltaTime());
}

void TableSetup::OnPlayOnlineMatch() {
  mPrivateRoom = false;
  mGame.SetPrivateTable(false);
  mGame.SetAIMode(false);
  mGame.SetFakeMultiplayer(false);
  for (int index = 1; index < 4; ++index) mGame.SetSubstitute(index, false);
  mScreenID = ScreenID::FindingMatch;
  mGame.network().Connect();
  timer = 0;
  mFindingMatch = true;
  if (mPanels.mFindingMatchLabel) mPanels.mFindingMatchLabel->text = FindingMatchLabel(0);
  HideWindow(mPanels.mTableSelection);
  SlideIn(mGame.scene().mGameScreen, kPanelRight);
  SlideIn(mPanels.mFindingMatchScreen, kPanelRight);
  ApplySeatLayout();
}

void TableSetup::FindingMatchTimer(float dt) {
  timer += dt;
  if (mPanels.mFindingMatchLabel) mPanels.mFindingMatchLabel->text = FindingMatchLabel(timer);
  ITableNetwork& network = mGame.network();
  if (timer > kCloseRoomAfter && network.InRoom() && network.IsRoomVisible()) network.CloseRoom();
  if (timer <= kSubstitutesAfter || mGame.IsFakeMultiplayer()) return;
  if (IsConnectedToInternet()) {
    mGame.SetFakeMultiplayer(true);
    TriggerFakeMultiplayer();
    return;
  }
  mFindingMatch = false;
  network.Disconnect();
  HideWindow(mPanels.mFindingMatchScreen);
  mGame.OnDisconnectedFromGame();
}

void TableSetup::TriggerFakeMultiplayer() {
  ITableNetwork& network = mGame.network();
  const int seats = mGame.GetMaxPlayers();
  const int stake = mGame.StakeAt(0);
  if (network.IsOnlyPlayerInTheRoom()) {
    // Alone: an offline match against the computer, dressed as the substitutes.
    network.Disconnect();
    mFindingMatch = false;
    mGame.SetAIMode(true);
    HideWindow(mPanels.mFindingMatchScreen);
    TakeStake(stake);
    OnPlayOffline();
    for (int index = 1; index < seats; ++index) {
      const SubstituteRecord record = Substitute(index);
      DressComputerSeat(index, record.avatar, record.name);
      mGame.SetSubstitute(index, true);  // played here: the computer's seats
    }
    ShowPot();
    return;
  }
  // Only the master starts a match: the other clients wait for its "StartMatch", since a start
  // nobody shuffles for would never deal.
  if (!network.IsMasterClient()) {
    mGame.SetFakeMultiplayer(false);
    return;
  }
  const bool oneMissing = network.IsMissingOnePlayer();
  const bool twoMissing = network.IsMissingTwoPlayers();
  if (!oneMissing && !twoMissing) return;
  network.StartOnlineMatch();
  if (twoMissing) {
    for (int k = 2; k <= 3; ++k) {
      const SubstituteRecord record = Substitute(k);
      network.ShareFakePlayerInformation(ToTurn(k), record.avatar, record.name, stake);
    }
  } else {
    const SubstituteRecord record = Substitute(2);
    network.ShareFakePlayerInformation(ToTurn(seats - 1), record.avatar, record.name, stake);
  }
  network.CloseRoom();
}

void TableSetup::OnLeaveMatchmakingRequested() {
  mScreenID = ScreenID::LeaveMatchmaking;
  SlideIn(mPanels.mLeaveMatchmakingWindow, kPanelAbove);
}

void TableSetup::OnCloseLeaveMatchmaking() {
  mScreenID = ScreenID::FindingMatch;
  SlidePanelOut(mPanels.mLeaveMatchmakingWindow);
}

void TableSetup::OnLeaveMatchmaking() {
  mGame.network().Disconnect();
  HideWindow(mPanels.mLeaveMatchmakingWindow);
  HideWindow(mPanels.mFindingMatchScreen);
  HideWindow(mGame.scene().mGameScreen);
  mFindingMatch = false;
  engine::Engine& e = engine();
  if (e.HasScene(firstSceneName)) e.LoadScene(firstSceneName);
}

void TableSetup::StartGameImmediately_PlayOnline() {
  mGame.SetAIMode(false);
  mPrivateRoom = false;
  On2PlayerMode();
  OnTableSelected(kQuickStartStake);
}

void TableSetup::StartOnlineMatch(bool isMaster) {
  ShowTable();
  HideWindow(mPanels.mFindingMatchScreen);
  HideWindow(mPanels.mLeaveMatchmakingWindow);
  HideWindow(mPanels.mTableSelection);
  for (auto* panel : {mPanels.mCreatingRoomScreen, mPanels.mRoomCreatedScreen,
                      mPanels.mCreateOrJoinScreen, mPanels.mShareToast})
    HideWindow(panel);
  ShowWindow(mGame.scene().mGameScreen);
  mFindingMatch = false;
  mPrivateWaiting = false;
  mRematchStage = RematchStage::None;
  mWantsRematch = {};
  const int stake = mGame.StakeAt(0);
  // A rematch keeps the seats' names and stakes: every seat pays its stake again and no
  // information is exchanged.
  const bool rematch = mGame.mIsARematch;
  // A private table's stake is its creator's: a joiner pays that one when it arrives, and only
  // that one (its own configured stake is not the table's).
  if (isMaster || !mPrivateRoom || rematch) {
    mGame.SetCoins(mGame.GetCoins() - stake);
    if (engine::PlayerPrefs::store()) PlayerProfile::SetCoins(mGame.GetCoins());
    mGame.host().TakeFromWallet(stake);
  }
  mWalletCharged = true;
  if (mPrivateRoom) ApplySeatLayout();
  if (rematch) {
    ShowPot();
    RefreshCoinLabels();
  } else if (isMaster || !mPrivateRoom) {
    // A random table's pot starts at this seat's stake and grows as the others' arrive.
    for (int index = 1; index < 4; ++index) mGame.SetSeatStake(index, mPrivateRoom ? stake : 0);
    ShowPot();
    RefreshCoinLabels();
  }
  mGame.StartOnlineMatch(isMaster);
}

}  // namespace bluff
