// A private table's room session: in the lobby the creator opens the room named by its code (a
// taken code is replaced by another one) and a joiner joins the room of the typed code; the room
// sets the table's size; every failure goes back to the set-up's failure screen with its cause.
#include <spdlog/spdlog.h>

#include "game/online/room_service_manager.h"
#include "game/table/game_manager.h"

namespace bluff {
namespace {

using Failure = TableSetup::PrivateRoomFailure;

Failure JoinFailure(rooms::ErrorCode code) {
  switch (code) {
    case rooms::ErrorCode::ERROR_ROOM_NOT_FOUND:
    case rooms::ErrorCode::ERROR_BAD_REQUEST:  // a name no room can have
      return Failure::UnknownCode;
    case rooms::ErrorCode::ERROR_ROOM_FULL:
      return Failure::RoomFull;
    case rooms::ErrorCode::ERROR_ROOM_CLOSED:
      return Failure::TableStarted;
    default:
      return Failure::Unreachable;  // the service is busy, full or shutting down
  }
}

}  // namespace

void RoomServiceManager::EnterPrivateRoom() {
  // Friends take a while to gather: the room is kept while the app is in the background.
  mClient->SetBackgroundTimeout(mSettings.privateSetupKeepAlive);
  mCodeAttempts = 0;
  const std::string name = std::to_string(mSetup.mRoomData);
  if (mSetup.mCreateMode)
    CreatePrivateRoom(name);
  else
    JoinPrivateRoom(name);
}

void RoomServiceManager::CreatePrivateRoom(const std::string& name) {
  // No properties: random matchmaking, which filters on them, never finds a private table.
  rooms::RoomOptions options;
  options.max_players = mGame.GetMaxPlayers();
  if (!mClient->CreateRoom(name, options)) OnPrivateSetupFailed(Failure::Unreachable);
}

void RoomServiceManager::JoinPrivateRoom(const std::string& name) {
  if (!mClient->JoinRoom(name)) OnPrivateSetupFailed(Failure::Unreachable);
}

void RoomServiceManager::OnJoinRoomFailed(rooms::ErrorCode code, const std::string& why) {
  ++mEventsHandled;
  if (!mGame.IsPrivateTable()) return;
  spdlog::info("rooms: could not join private table {}: {}", mSetup.mRoomData, why);
  OnPrivateSetupFailed(JoinFailure(code));
}

void RoomServiceManager::OnJoinedPrivateRoom() {
  const rooms::RoomView& room = *mClient->room();
  const int count = PlayerCount();
  if (!mSetup.mCreateMode) {
    // A random table's room carries its seat count as a property; a code names only a friend's.
    if (!room.properties.empty()) {
      spdlog::warn("rooms: room '{}' is not a private table; leaving", room.name);
      OnPrivateSetupFailed(Failure::UnknownCode);
      return;
    }
    // The joiner plays at the table size its creator chose.
    mGame.SetMode(ModeForSeats(room.max_players == 2 ? 2 : room.max_players == 3 ? 3 : 4));
  }
  if (count < 1 || count > mGame.GetMaxPlayers()) {
    spdlog::warn("rooms: joined a room of {} players at a {}-seat table; leaving", count,
                 mGame.GetMaxPlayers());
    OnPrivateSetupFailed(Failure::RoomFull);
    return;
  }
  SetSeat(count);
  spdlog::info("rooms: {} private table {} as Turn{}", mSetup.mCreateMode ? "opened" : "joined",
               room.name, count);
  if (mSetup.mCreateMode)
    mSetup.OnRoomCreated();
  else
    mSetup.OnJoinedPrivateRoom();
  mSetup.ShowRoomSeats(count, mGame.GetMaxPlayers());
  // The last seat to arrive may be this one: the master starts when it sees the room full.
}

bool RoomServiceManager::IsSettingUpPrivateTable() const {
  if (!mGame.IsPrivateTable() || mMatchStarted) return false;
  switch (mSetup.screenID()) {
    case ScreenID::CreatingRoom:
    case ScreenID::JoiningRoom:
    case ScreenID::CreateRoomSuccess:
      return true;
    default:
      return false;
  }
}

void RoomServiceManager::OnPrivateSetupFailed(TableSetup::PrivateRoomFailure why) {
  Disconnect();
  if (mSetup.mCreateMode)
    mSetup.OnFailedToCreateRoom(why);
  else
    mSetup.OnFailedToJoinRoom(why);
}

}  // namespace bluff
