#pragma once
// Events of the client library. Every method runs on the thread that calls Client::Service(),
// inside that call; the defaults do nothing, so a listener overrides only what it needs.

#include <string>
#include <vector>

#include "rooms/client/types.h"

namespace rooms {

class Listener {
 public:
  virtual ~Listener() = default;

  // The handshake succeeded and the client is in the default lobby of its version tag.
  virtual void OnConnectedToLobby() {}
  // Connect() did not reach the lobby.
  virtual void OnConnectionFailed(const DisconnectInfo& /*info*/) {}
  // An established connection ended (not after Disconnect(), which reports nothing).
  virtual void OnConnectionLost(const DisconnectInfo& /*info*/) {}

  virtual void OnCreateRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRandomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
  // Entered a room by create, join or random join; Client::room() describes it.
  virtual void OnJoinedRoom() {}
  virtual void OnLeftRoom() {}

  virtual void OnPlayerEntered(const Player& /*player*/) {}
  virtual void OnPlayerLeft(const Player& /*player*/) {}
  virtual void OnPlayerChanged(const Player& /*player*/) {}
  virtual void OnMasterChanged(const Player& /*new_master*/) {}
  virtual void OnRoomFlagsChanged(bool /*open*/, bool /*visible*/) {}
  virtual void OnRoomList(const std::vector<RoomSummary>& /*rooms*/) {}

  // A call whose method has no handler registered with Client::RegisterCall().
  virtual void OnCall(const RemoteCall& /*call*/) {}
  // A request that failed without a dedicated event, or a warning such as a rate limit.
  virtual void OnError(ErrorCode /*code*/, const std::string& /*message*/) {}
};

}  // namespace rooms
