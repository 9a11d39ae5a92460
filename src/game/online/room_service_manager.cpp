// The room session and matchmaking: connecting with the version tag, the random join filtered by
// the seat count (a new room when none matches), the seat from the join count, renumbering while
// matchmaking, the start when the room is full, and the room events after the start.
#include "game/online/room_service_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "game/rules/table_state.h"
#include "game/table/game_manager.h"
#include "game/table/table_setup.h"

namespace bluff {

RoomServiceManager::RoomServiceManager(GameManager& game, TableSetup& setup,
                                       online::OnlineSettings settings)
    : mGame(game),
      mSetup(setup),
      mSettings(std::move(settings)),
      mRoomQueue(std::make_unique<online::JobQueue>()),
      mTableChanged(
          game.onTableChanged.Subscribe([this](bool restored) { OnTableChanged(restored); })) {
  mRoomQueue->SetRunner([this](const online::QueuedJob& job, online::JobQueue::Completion done) {
    OnPlayRoomCall(job, std::move(done));
  });
  mRoomQueue->SetIdle([this] { WhenQueueIdle(); });
}

RoomServiceManager::~RoomServiceManager() = default;

void RoomServiceManager::Update() {
  if (mClient) mClient->Service();
}

void RoomServiceManager::OnDestroy() {
  // The scene ends: nothing of this table may outlive it in the room.
  Disconnect();
}

// --- the session -------------------------------------------------------------------------------

void RoomServiceManager::Connect() {
  if (mClient && mClient->state() != rooms::Client::State::kDisconnected) return;
  rooms::ClientSettings client;
  client.host = mSettings.host;
  client.port = mSettings.port;
  client.version_tag = mSettings.versionTag;
  client.background_timeout = mSettings.matchKeepAlive;
  mClient = std::make_unique<rooms::Client>(client, mSettings.network);
  mClient->SetListener(this);
  RegisterHandlers();
  mMatchStarted = false;
  if (!mClient->Connect()) spdlog::warn("rooms: could not start connecting");
}

void RoomServiceManager::Disconnect() {
  if (mClient) mClient->Disconnect();
}

bool RoomServiceManager::IsConnected() const {
  return mClient && mClient->IsConnected();
}

bool RoomServiceManager::InRoom() const {
  return mClient && mClient->InRoom();
}

bool RoomServiceManager::IsRoomVisible() const {
  return InRoom() && mClient->room()->visible;
}

bool RoomServiceManager::IsMasterClient() const {
  return mClient && mClient->IsMasterClient();
}

int RoomServiceManager::PlayerCount() const {
  return mClient ? mClient->player_count() : 0;
}

bool RoomServiceManager::IsOnlyPlayerInTheRoom() const {
  return !InRoom() || PlayerCount() == 1;
}

bool RoomServiceManager::IsMissingOnePlayer() const {
  return (mGame.Is3PlayerMode() && PlayerCount() == 2) ||
         (mGame.Is4PlayerMode() && PlayerCount() == 3);
}

bool RoomServiceManager::IsMissingTwoPlayers() const {
  return mGame.Is4PlayerMode() && PlayerCount() == 2;
}

void RoomServiceManager::CloseRoom() {
  if (!InRoom()) return;
  mClient->SetRoomOpen(false);
  mClient->SetRoomVisible(false);
}

void RoomServiceManager::JoinGame() {
  const int seats = mGame.GetMaxPlayers();
  rooms::RandomJoinFilter filter;
  filter.expected_properties[kMaxPlayersKey] = seats;
  filter.expected_max_players = seats;
  mClient->JoinRandomRoom(filter);
}

// --- room events -------------------------------------------------------------------------------

void RoomServiceManager::OnConnectedToLobby() {
  ++mEventsHandled;
  if (mGame.IsPrivateTable()) {
    EnterPrivateRoom();
    return;
  }
  JoinGame();
}

void RoomServiceManager::OnJoinRandomFailed(rooms::ErrorCode /*code*/, const std::string& why) {
  ++mEventsHandled;
  spdlog::info("rooms: no {}-seat table to join ({}); opening one", mGame.GetMaxPlayers(), why);
  const int seats = mGame.GetMaxPlayers();
  rooms::RoomOptions options;
  options.max_players = seats;
  options.properties[kMaxPlayersKey] = static_cast<std::int32_t>(seats);
  options.lobby_keys = {kMaxPlayersKey};
  mClient->CreateRoom("", options);
}

void RoomServiceManager::OnCreateRoomFailed(rooms::ErrorCode code, const std::string& why) {
  ++mEventsHandled;
  if (mGame.IsPrivateTable()) {
    // A code that a live room holds is never given out twice: another code is tried.
    if (code == rooms::ErrorCode::ERROR_NAME_TAKEN && ++mCodeAttempts < TableSetup::kCodeAttempts) {
      spdlog::info("rooms: room code {} is taken; trying another", mSetup.mRoomData);
      mSetup.NewRoomCode();
      CreatePrivateRoom(std::to_string(mSetup.mRoomData));
      return;
    }
    spdlog::warn("rooms: could not open the private table: {}", why);
    OnPrivateSetupFailed(TableSetup::PrivateRoomFailure::CreateRefused);
    return;
  }
  // Not handled further: at the end of the wait the client counts as alone.
  spdlog::warn("rooms: could not open a table: {}", why);
}

void RoomServiceManager::OnJoinedRoom() {
  ++mEventsHandled;
  if (mGame.IsPrivateTable()) {
    OnJoinedPrivateRoom();
    return;
  }
  const int count = PlayerCount();
  if (count < 1 || count > mGame.GetMaxPlayers()) {
    spdlog::warn("rooms: joined a room of {} players at a {}-seat table; leaving", count,
                 mGame.GetMaxPlayers());
    Disconnect();
    return;
  }
  SetSeat(count);
  spdlog::info("rooms: joined room '{}' as Turn{} ({})", mClient->room()->name, count,
               IsMasterClient() ? "master" : "not master");
}

void RoomServiceManager::SetSeat(int seatNumber) {
  mClient->SetNickName("Turn" + std::to_string(seatNumber));
  mGame.SetLocalSeat(ToTurn(seatNumber - 1));
}

Turn RoomServiceManager::SeatOfNick(const std::string& nick) const {
  if (nick.size() != 5 || nick.compare(0, 4, "Turn") != 0) return Turn::Other;
  const int number = nick[4] - '0';
  return number >= 1 && number <= mGame.GetMaxPlayers() ? ToTurn(number - 1) : Turn::Other;
}

void RoomServiceManager::OnPlayerEntered(const rooms::Player& player) {
  ++mEventsHandled;
  spdlog::info("rooms: {} entered ({} of {} seats)", player.nick_name, PlayerCount(),
               mGame.GetMaxPlayers());
  if (mSetup.mPrivateWaiting) mSetup.ShowRoomSeats(PlayerCount(), mGame.GetMaxPlayers());
  if (!IsMasterClient() || !mSetup.IsWaitingForPlayers() || mMatchStarted) return;
  if (PlayerCount() != mGame.GetMaxPlayers()) return;
  StartOnlineMatch();
  CloseRoom();
}

void RoomServiceManager::OnPlayerLeft(const rooms::Player& player) {
  ++mEventsHandled;
  if (mSetup.IsWaitingForPlayers() && !mMatchStarted) {
    const Turn left = SeatOfNick(player.nick_name);
    if (mSetup.mPrivateWaiting && left == Turn::Turn1 && !mSetup.mCreateMode) {
      spdlog::info("rooms: the private table's creator left before the start");
      mSetup.NoHostFound();
      return;
    }
    if (mSetup.mPrivateWaiting) mSetup.ShowRoomSeats(PlayerCount(), mGame.GetMaxPlayers());
    // The seats stay Turn1 upwards without gaps: every higher seat moves down one.
    const Turn local = mGame.localSeat();
    if (left != Turn::Other && ToInt(local) > ToInt(left)) SetSeat(ToInt(local));
    spdlog::info("rooms: {} left while matchmaking; this client is Turn{}", player.nick_name,
                 ToInt(mGame.localSeat()) + 1);
    return;
  }
  // During a match: the seat is played by the computer from now on. Its name is the seat it
  // held at the start, whatever nick name it showed later.
  const auto seat = mSeatOfActor.find(player.actor);
  if (seat == mSeatOfActor.end()) return;
  const std::string name = "Turn" + std::to_string(ToInt(seat->second) + 1);
  mSeatOfActor.erase(seat);
  spdlog::info("rooms: {} left the table", name);
  mGame.OnPlayerDisconnected(name);
  if (mRematchCheckOpen) {
    activePlayers = std::min(activePlayers, PlayerCount());  // no answer comes from the leaver
    FinishRematchCheckWhenComplete();
  }
}

void RoomServiceManager::OnConnectionFailed(const rooms::DisconnectInfo& info) {
  ++mEventsHandled;
  // While matchmaking the wait goes on; at its end the client counts as alone.
  spdlog::warn("rooms: cannot reach {}:{}: {} {}", mSettings.host, mSettings.port,
               rooms::ToString(info.cause), info.message);
  if (IsSettingUpPrivateTable()) OnPrivateSetupFailed(TableSetup::PrivateRoomFailure::Unreachable);
}

void RoomServiceManager::OnConnectionLost(const rooms::DisconnectInfo& info) {
  ++mEventsHandled;
  spdlog::warn("rooms: connection lost: {} {}", rooms::ToString(info.cause), info.message);
  if (mMatchStarted) {
    mGame.OnDisconnectedFromGame();
  } else if (IsSettingUpPrivateTable()) {
    OnPrivateSetupFailed(TableSetup::PrivateRoomFailure::Unreachable);
  }
}

void RoomServiceManager::OnError(rooms::ErrorCode code, const std::string& message) {
  ++mEventsHandled;
  spdlog::warn("rooms: {} ({})", message, static_cast<int>(code));
}

void RoomServiceManager::FreezeSeats() {
  // Seats follow the room's join order (a leave while matchmaking moves the later seats down,
  // so they stay in that order), which every client sees alike; the nick names say the same once
  // they have arrived. Fixed at the start: a nick name changed later impersonates nobody.
  mSeatOfActor.clear();
  if (!InRoom()) return;
  const auto& players = mClient->room()->players;
  for (size_t i = 0; i < players.size() && i < static_cast<size_t>(mGame.GetMaxPlayers()); ++i)
    mSeatOfActor[players[i].actor] = ToTurn(static_cast<int>(i));
}

online::Sender RoomServiceManager::SenderOf(int actor, bool wasMaster) const {
  online::Sender sender;
  sender.master = wasMaster;
  if (const auto it = mSeatOfActor.find(actor); it != mSeatOfActor.end())
    sender.seat = ToInt(it->second);
  return sender;
}

// --- the digests -------------------------------------------------------------------------------

void RoomServiceManager::OnTableChanged(bool restored) {
  if (!mSettings.checkDigests || !InRoom()) return;
  // Stakes are the seats' own business and arrive in any order; the play is what must agree.
  rules::TableState play = mGame.table();
  play.stakes = {};
  const auto entry = mDigests.Record(mGame.movesPlayed(), play.Digest(), play.ToText(), restored);
  if (!entry) return;
  Send("TableDigest", rooms::Target::kOthers,
       {static_cast<std::int32_t>(ToInt(mGame.localSeat())), static_cast<std::int32_t>(entry->move),
        online::DigestCheck::ToHex(entry->digest), entry->text});
}

}  // namespace bluff
