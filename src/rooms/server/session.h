#pragma once
// One connected client as the server sees it: the handshake, the limits on what it may send,
// and the hand-off of its requests to the lobby and to its room. A session's own state lives
// on its strand; Deliver(), SendError(), Kick() and the room's answers may come from anywhere.

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rooms/net/frame_socket.h"
#include "rooms/wire/rooms.pb.h"

namespace rooms::server {

class Room;
class ServerCore;

class Session : public std::enable_shared_from_this<Session> {
 public:
  using Clock = std::chrono::steady_clock;

  Session(ServerCore& core, asio::ip::tcp::socket socket, std::string address);

  // Admits the client (or refuses it with a reason) and starts reading.
  void Start();

  void Deliver(const Frame& frame);
  void SendError(wire::Operation operation, wire::ErrorCode code, std::string message);
  // Tells the client why, then closes the connection.
  void Kick(wire::ErrorCode code, std::string message);
  // Closes the connection of a client owed `owed` bytes while all clients are owed `total`,
  // over the server's budget. No goodbye: it would queue behind what the client does not read.
  void DropForSendBudget(std::size_t owed, std::size_t total);
  std::size_t owed_bytes() const { return socket_->owed_bytes(); }
  bool closing() const { return socket_->closing(); }
  // Kicks the client when its handshake or idle time is up.
  void CheckTimeouts(Clock::time_point now);

  // Answers of a room, run on the session's strand.
  void Joined(std::shared_ptr<Room> room, int actor);
  void JoinFailed(wire::Operation operation, wire::ErrorCode code, std::string message,
                  std::string room_name);
  void Left();

 private:
  enum class Phase { kHandshake, kLobby, kJoining, kInRoom, kLeaving, kClosed };

  void OnFrame(std::string_view body);
  void OnClosed(FrameSocket::CloseReason reason, const std::string& detail);
  bool AdmitRequest();
  bool CheckPhaseForRoomChange(wire::Operation operation);
  void HandleHello(const wire::Hello& hello);
  void HandleCreate(wire::CreateRoom& request);
  void HandleJoin(const wire::JoinRoom& request);
  void HandleJoinRandom(const wire::JoinRandomRoom& request);
  void TryRandomRoom();
  void HandleLeave();
  void HandleNickName(const wire::SetNickName& request);
  void HandleFlags(const wire::SetRoomFlags& request);
  void HandleSetMaster(const wire::SetMaster& request);
  void HandleCall(wire::Call& call);
  void HandleListRooms();
  void Send(const wire::ServerMessage& message);
  bool RequireRoom(wire::Operation operation);

  ServerCore& core_;
  const std::string address_;
  std::shared_ptr<FrameSocket> socket_;
  const Clock::time_point connected_at_ = Clock::now();
  std::atomic<bool> handshaken_{false};
  std::atomic<Clock::rep> last_activity_;
  std::uint64_t admission_ = 0;  // set once by Admit, before the first frame is read

  // Strand only.
  Phase phase_ = Phase::kHandshake;
  std::string tag_;
  std::string nick_;
  std::string joining_nick_;  // the nick name the pending join carries
  std::shared_ptr<Room> room_;
  int actor_ = 0;
  Clock::time_point window_start_;
  int window_requests_ = 0;
  bool warned_in_window_ = false;
  std::deque<Clock::time_point> recent_creations_;
  wire::JoinRandomRoom random_request_;
  std::vector<std::string> random_tried_;
};

}  // namespace rooms::server
