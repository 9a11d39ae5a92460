#pragma once
// One connected client as the server sees it: the handshake, the limits on what it may send,
// and the hand-off of its requests to the lobby and to its room. A session lives on one server
// thread at a time, and on its room's thread while it is in a room: joining a room of another
// thread hands the connection over first. Kick(), DropForSendBudget() and CheckTimeouts() may
// be called from any thread; everything else runs on the session's thread.

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rooms/server/connection.h"
#include "rooms/server/lobby.h"
#include "rooms/server/participant.h"
#include "rooms/wire/rooms.pb.h"

namespace rooms::server {

class Room;
class ServerCore;
class ServerThread;
struct RoomRef;

class Session final : public Participant, public std::enable_shared_from_this<Session> {
 public:
  using Clock = std::chrono::steady_clock;

  Session(ServerCore& core, ServerThread& thread, asio::ip::tcp::socket socket,
          std::string address);

  // Where the connection was accepted, in the order of acceptance: registers the client with
  // the server, or finds why it is refused.
  void Admit();
  // Then on the session's thread: reads, or tells a refused client why.
  void Start();

  // Participant: a frame from the room, on the session's thread.
  void Deliver(const Frame& frame) override;

  // Tells the client why, then closes the connection.
  void Kick(wire::ErrorCode code, std::string message);
  // Closes the connection of a client owed `owed` bytes while all clients are owed `total`,
  // over the server's budget. No goodbye: it would queue behind what the client does not read.
  void DropForSendBudget(std::size_t owed, std::size_t total);
  // Closes the connection without a goodbye.
  void Close();
  std::size_t owed_bytes() const { return link_->owed.load(std::memory_order_relaxed); }
  bool closing() const { return link_->closing.load(std::memory_order_acquire); }
  // Kicks the client when its handshake or idle time is up.
  void CheckTimeouts(Clock::time_point now);

 private:
  // kMatching: a random join waits for a room another client is opening.
  enum class Phase { kHandshake, kLobby, kMatching, kMoving, kInRoom, kClosed };

  // Runs `step` on the session's thread, wherever the session is by then.
  void OnOwnThread(std::function<void()> step);
  Connection::Handlers MakeHandlers();
  void KickHere(wire::ErrorCode code, std::string message);
  void OnFrame(std::string_view body);
  void OnClosed(Connection::CloseReason reason, const std::string& detail);
  bool AdmitRequest();
  bool CheckPhaseForRoomChange(wire::Operation operation);
  void HandleHello(const wire::Hello& hello);
  void HandleCreate(wire::CreateRoom& request);
  void HandleJoin(const wire::JoinRoom& request);
  void HandleJoinRandom(const wire::JoinRandomRoom& request);
  // These three return true when the session has left for another thread: from then on it
  // belongs to that thread, and the caller must not touch it.
  bool TryRandomRoom();
  // Joins the room on its thread, moving there first when it is another.
  bool JoinOnItsThread(const RoomRef& ref, wire::Operation operation);
  bool JoinHere(const std::shared_ptr<Room>& room, wire::Operation operation);
  // Asks the directory again shortly, while another client opens a room for the same filter.
  void RetryRandomLater();
  // A node of several: the request belongs to `node`; the client goes there with a ticket.
  bool IsHere(const NodeRef& node) const;
  void SendRedirect(wire::Operation operation, const NodeRef& node, const std::string& room,
                    const std::string& claim);
  // False (and the client told why) when the ticket is not good for `room` on this node.
  bool CheckTicket(const wire::Ticket& ticket, const std::string& room, wire::Operation operation);
  void HandleLeave();
  void HandleNickName(const wire::SetNickName& request);
  void HandleFlags(const wire::SetRoomFlags& request);
  void HandleSetMaster(const wire::SetMaster& request);
  void HandleCall(wire::Call& call);
  void HandleListRooms();
  void Send(const wire::ServerMessage& message);
  void SendError(wire::Operation operation, wire::ErrorCode code, std::string message);
  bool RequireRoom(wire::Operation operation);

  ServerCore& core_;
  const std::string address_;
  const Connection::Limits limits_;
  const std::shared_ptr<LinkState> link_ = std::make_shared<LinkState>();
  const Clock::time_point connected_at_ = Clock::now();
  std::atomic<bool> handshaken_{false};
  std::atomic<Clock::rep> last_activity_;
  // The thread the session is on or on its way to, and whether it is on its way.
  std::atomic<ServerThread*> home_;
  std::atomic<bool> moving_{false};
  std::uint64_t admission_ = 0;  // set once by Admit, before the first frame is read
  std::string refusal_;          // why Admit refused the client; empty when admitted
  wire::ErrorCode refusal_code_ = wire::ERROR_NONE;

  // The session's thread only.
  ServerThread* thread_;
  std::shared_ptr<Connection> connection_;
  Phase phase_ = Phase::kHandshake;
  std::string tag_;
  std::string nick_;
  std::shared_ptr<Room> room_;
  int actor_ = 0;
  Clock::time_point window_start_;
  int window_requests_ = 0;
  bool warned_in_window_ = false;
  std::deque<Clock::time_point> recent_creations_;
  wire::JoinRandomRoom random_request_;
  std::vector<std::string> random_tried_;
  std::vector<std::string> random_unready_;  // listed rooms not yet registered here
  Clock::time_point random_deadline_;
  std::string client_id_;
  // The seat the directory counted for the join under way; given back once it is decided.
  std::string claim_;
  // Where the directory said to open a room after this client's last random join found none.
  NodeRef create_on_;
};

}  // namespace rooms::server
