#pragma once
// A client library instance that records every event as a short text, and helpers that pump
// several clients until something has happened.

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "rooms/client/client.h"

namespace rooms::testing {

inline constexpr const char* kTag = "Bluff_v1.0_Tarn";

// Events as texts: "lobby", "joined", "left_room", "entered 2 Turn2", "left 1 Turn1",
// "master 2", "changed 1 Bob", "flags open=0 visible=1", "rooms N", "error ROOM_FULL",
// "create_failed NAME_TAKEN", "join_failed ROOM_FULL", "random_failed NO_MATCH",
// "failed <cause>", "lost <cause> <server code>", and calls as "call <sender> <method> <args>".
class RecordingListener : public Listener {
 public:
  std::vector<std::string> events;
  std::vector<RemoteCall> calls;
  std::vector<RoomSummary> last_room_list;
  DisconnectInfo last_disconnect;
  std::string last_error_message;

  bool Has(const std::string& event) const;
  bool HasPrefix(const std::string& prefix) const;
  int Count(const std::string& event) const;

  void OnConnectedToLobby() override;
  void OnConnectionFailed(const DisconnectInfo& info) override;
  void OnConnectionLost(const DisconnectInfo& info) override;
  void OnCreateRoomFailed(ErrorCode code, const std::string& message) override;
  void OnJoinRoomFailed(ErrorCode code, const std::string& message) override;
  void OnJoinRandomFailed(ErrorCode code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnPlayerEntered(const Player& player) override;
  void OnPlayerLeft(const Player& player) override;
  void OnPlayerChanged(const Player& player) override;
  void OnMasterChanged(const Player& new_master) override;
  void OnRoomFlagsChanged(bool open, bool visible) override;
  void OnRoomList(const std::vector<RoomSummary>& rooms) override;
  void OnCall(const RemoteCall& call) override;
  void OnError(ErrorCode code, const std::string& message) override;
};

std::string CallText(const RemoteCall& call);

struct TestClient {
  explicit TestClient(ClientSettings settings, std::shared_ptr<NetworkThread> network = nullptr);
  Client client;
  RecordingListener events;
};

ClientSettings Settings(std::uint16_t port, const std::string& nick, const std::string& tag = kTag);

// Services every client until `done` holds; false after `limit`.
bool PumpUntil(std::initializer_list<TestClient*> clients, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(5));
bool PumpUntil(const std::vector<TestClient*>& clients, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(5));
// Asks the server for the room list and services `client` until the answer is in. The server
// answers a connection's requests in order, after whatever it had already sent there, so a
// check that something did NOT arrive means something once this has returned true.
bool SyncWithServer(TestClient& client);

// Connects and waits for the lobby; null on failure.
std::unique_ptr<TestClient> ConnectedClient(ClientSettings settings);

// The game's random matchmaking: join a room whose "MaxPlayers" is `seats`, else create one.
bool JoinOrCreateTable(TestClient& client, int seats);

RoomOptions TableOptions(int seats);

}  // namespace rooms::testing
