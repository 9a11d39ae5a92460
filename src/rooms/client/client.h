#pragma once
// The room service's client library.
//
// Threading: a network thread owns the socket and the keep-alive; every other method of
// Client belongs to one thread, the game's main thread, which calls Service() once per frame.
// Every event and every received call reaches the listener or a registered handler inside
// Service(), never on the network thread. A call to all runs the sender's own copy at once,
// inside Call().

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rooms/client/inbox.h"
#include "rooms/client/listener.h"
#include "rooms/client/network_thread.h"
#include "rooms/client/types.h"

namespace rooms {

class ClientConnection;

class Client {
 public:
  enum class State { kDisconnected, kConnecting, kInLobby, kJoining, kInRoom, kLeaving };
  using CallHandler = std::function<void(const RemoteCall&)>;

  // Without a network thread the client starts its own.
  explicit Client(ClientSettings settings, std::shared_ptr<NetworkThread> network = nullptr);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  void SetListener(Listener* listener) { listener_ = listener; }
  // Calls named `method` go to `handler` instead of Listener::OnCall; a null handler removes
  // the binding. A handler may rebind names, its own included, while it runs.
  void RegisterCall(std::string method, CallHandler handler);

  // Connects and enters the default lobby (OnConnectedToLobby or OnConnectionFailed follow).
  // False when already connected or connecting.
  bool Connect();
  // Leaves any room and closes the connection; no event follows.
  void Disconnect();
  // Delivers everything received since the last call. Call once per frame.
  void Service();

  // Room changes; each is false (and sends nothing) when the client is not in the lobby.
  bool JoinRandomRoom(const RandomJoinFilter& filter);
  bool CreateRoom(const std::string& name, const RoomOptions& options);  // "" : server names it
  bool JoinRoom(const std::string& name);
  bool LeaveRoom();
  bool RequestRoomList();  // answered by OnRoomList

  // Taken at once locally; sent to the room when in one.
  void SetNickName(const std::string& nick);
  bool SetRoomOpen(bool open);
  bool SetRoomVisible(bool visible);
  bool SetMasterClient(int actor);
  // False when not in a room. To kAll: the local handler runs before Call() returns.
  bool Call(std::string_view method, Target target, std::vector<Value> args = {});

  // While the app is in the background the network thread keeps the connection alive for the
  // background time-out and then closes it (OnConnectionLost with kBackgroundTimeout).
  void SetBackground(bool background);
  void SetBackgroundTimeout(std::chrono::milliseconds timeout);

  State state() const { return state_; }
  bool IsConnected() const {
    return state_ != State::kDisconnected && state_ != State::kConnecting;
  }
  bool InRoom() const { return state_ == State::kInRoom; }
  const RoomView* room() const { return InRoom() ? &room_ : nullptr; }
  int local_actor() const { return InRoom() ? actor_ : 0; }
  bool IsMasterClient() const { return InRoom() && room_.master_actor == actor_; }
  int player_count() const { return InRoom() ? static_cast<int>(room_.players.size()) : 0; }
  const Player* FindPlayer(int actor) const;
  // The player after `actor` in join order, wrapping round; null when alone or not in a room.
  const Player* NextPlayer(int actor) const;
  const std::string& nick_name() const { return settings_.nick_name; }
  const ClientSettings& settings() const { return settings_; }
  // Of the last answered keep-alive ping.
  std::chrono::microseconds round_trip() const;

 private:
  void Handle(InboxItem& item);
  void HandleMessage(wire::ServerMessage& message);
  void OpenConnection(const ClientSettings& target);
  // A room change that belongs to another node: connect there and ask again with the ticket.
  void FollowRedirect(const wire::Redirect& redirect);
  // A room change failed: back to the lobby, and the failure event of its kind.
  void FailRoomChange(wire::Operation operation, ErrorCode code, const std::string& message);
  bool SendRoomChange(wire::ClientMessage message);
  void Dispatch(const RemoteCall& call);
  bool SendRequest(const wire::ClientMessage& message);
  void ResetRoom();

  ClientSettings settings_;
  std::shared_ptr<NetworkThread> network_;
  std::shared_ptr<Inbox> inbox_;
  std::shared_ptr<ClientConnection> connection_;
  std::uint64_t generation_ = 0;
  Listener* listener_ = nullptr;
  std::unordered_map<std::string, std::shared_ptr<CallHandler>> handlers_;
  State state_ = State::kDisconnected;
  RoomView room_;
  int actor_ = 0;
  bool background_ = false;
  bool servicing_ = false;
  std::deque<InboxItem> pending_;
  // The room change under way, kept to be asked again at the node a redirect names.
  wire::ClientMessage room_change_;
  int redirects_ = 0;          // followed for the room change under way
  bool redirecting_ = false;   // connecting to that node; nothing else is sent meanwhile
  std::string redirect_nick_;  // the nick the redirected connection says hello with
};

}  // namespace rooms
