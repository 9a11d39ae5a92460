/*
 * Serves one client: takes in its frames, limits and dispatches them, and turns kicks, time-outs
 * and closing into one orderly end. Admit runs on the accepting thread and only records its
 * verdict; Start, on the session's own thread, then serves or refuses. OnFrame takes each request
 * through the phase check, the parser and AdmitRequest to a handler. Calls from other threads,
 * such as Kick, go through OnOwnThread, so the phase, the room and the connection are changed by
 * the thread that owns the session. OnClosed leaves the room and has the core forget the session.
 */
#include "rooms/server/session.h"

#include <spdlog/spdlog.h>

#include <optional>

#include "rooms/server/room.h"
#include "rooms/server/server_core.h"
#include "rooms/server/server_thread.h"
#include "rooms/server/validation.h"

namespace rooms::server {
namespace {

Frame MakeFrame(const wire::ServerMessage& message) {
  return std::make_shared<const std::string>(EncodeFrame(message));
}

}  // namespace

// last_activity_ is kept as a raw tick count so that it fits an atomic the sweep can read;
// CheckTimeouts turns it back into a time point.
Session::Session(ServerCore& core, ServerThread& thread, asio::ip::tcp::socket socket,
                 std::string address)
    : core_(core),
      address_(std::move(address)),
      limits_{core.config().max_frame_bytes, core.config().max_send_queue_bytes,
              std::chrono::milliseconds(1000), core.config().send_buffer_bytes},
      last_activity_(Clock::now().time_since_epoch().count()),
      home_(&thread),
      thread_(&thread),
      connection_(std::make_shared<Connection>(thread, std::move(socket), limits_, link_)) {}

// Each handler holds a shared pointer, so the session lives as long as the connection keeps its
// handlers. This needs an existing owner, so it cannot be called from the constructor.
Connection::Handlers Session::MakeHandlers() {
  auto self = shared_from_this();
  return Connection::Handlers{
      [self](std::string_view body) { self->OnFrame(body); },
      [self](Connection::CloseReason reason, const std::string& detail) {
        self->OnClosed(reason, detail);
      },
      [self](const std::string& detail) { self->KickHere(wire::ERROR_FRAME_TOO_LARGE, detail); }};
}

void Session::Admit() {
  refusal_ = core_.Admit(shared_from_this(), address_, refusal_code_, admission_);
}

void Session::Start() {
  const bool refused = !refusal_.empty();
  if (refused) phase_ = Phase::kClosed;  // a refused client's hello is not answered
  connection_->Start(MakeHandlers());
  if (refused) {
    core_.stats().connections_refused.fetch_add(1, std::memory_order_relaxed);
    if (core_.MayLogDrop()) spdlog::warn("refused {}: {}", address_, refusal_);
    wire::ServerMessage message;
    message.mutable_disconnect()->set_code(refusal_code_);
    message.mutable_disconnect()->set_message(std::move(refusal_));
    connection_->CloseAfterSending(MakeFrame(message));
    return;
  }
  core_.stats().connections_accepted.fetch_add(1, std::memory_order_relaxed);
}

// If the session moves from thread 0 to thread 2 while a step waits in the queue of thread 0, the
// step finds a new home_ and is posted again to thread 2; during the move it is posted anew until
// moving_ clears. The posted handler owns a reference to the session, which is why steps may
// capture a bare this.
void Session::OnOwnThread(std::function<void()> step) {
  ServerThread* home = home_.load(std::memory_order_acquire);
  // Callers are never rooms in the middle of a broadcast, so on the session's own thread the
  // step may run at once.
  if (home->running_here() && !moving_.load(std::memory_order_acquire)) return step();
  asio::post(home->io(), [self = shared_from_this(), home, step = std::move(step)]() mutable {
    // Moved on (or still on the way) meanwhile: follow it.
    if (self->moving_.load(std::memory_order_acquire) ||
        self->home_.load(std::memory_order_acquire) != home) {
      self->OnOwnThread(std::move(step));
      return;
    }
    step();
  });
}

void Session::Deliver(const Frame& frame) {
  if (connection_) connection_->Send(frame);
}

void Session::Send(const wire::ServerMessage& message) {
  Deliver(MakeFrame(message));
}

void Session::SendError(wire::Operation operation, wire::ErrorCode code, std::string message) {
  wire::ServerMessage out;
  auto& error = *out.mutable_error();
  error.set_operation(operation);
  error.set_code(code);
  error.set_message(std::move(message));
  Send(out);
}

void Session::Kick(wire::ErrorCode code, std::string message) {
  OnOwnThread(
      [this, code, message = std::move(message)]() mutable { KickHere(code, std::move(message)); });
}

// Must run on the session's own thread. The closing check makes a second kick do nothing, so a
// client gets one goodbye and is counted as dropped once.
void Session::KickHere(wire::ErrorCode code, std::string message) {
  if (!connection_ || connection_->closing()) return;
  if (core_.MayLogDrop()) spdlog::info("dropping client {}: {}", address_, message);
  core_.stats().clients_dropped.fetch_add(1, std::memory_order_relaxed);
  wire::ServerMessage out;
  out.mutable_disconnect()->set_code(code);
  out.mutable_disconnect()->set_message(std::move(message));
  connection_->CloseAfterSending(MakeFrame(out));
}

void Session::DropForSendBudget(std::size_t owed, std::size_t total) {
  OnOwnThread([this, owed, total] {
    if (!connection_ || connection_->closing()) return;
    if (core_.MayLogDrop()) {
      spdlog::warn(
          "dropping client {}: owed {} bytes while all clients are owed {}, over the "
          "budget of {} bytes: the clients owed the most go first",
          address_, owed, total, core_.config().max_total_send_bytes);
    }
    core_.stats().clients_dropped.fetch_add(1, std::memory_order_relaxed);
    // Closed without a goodbye, unlike KickHere: one more frame would only add to what is owed.
    connection_->Close();
  });
}

void Session::Close() {
  OnOwnThread([this] {
    if (connection_) connection_->Close();
  });
}

// Runs on the sweep's thread, which need not be the session's, so it only reads and leaves the
// dropping to Kick, which changes threads. Before the hello the age of the connection is what
// counts, and other traffic cannot prolong it. Afterwards it is the time since the last request,
// and a ping is enough to reset it.
void Session::CheckTimeouts(Clock::time_point now) {
  if (closing()) return;
  const auto& config = core_.config();
  if (!handshaken_.load(std::memory_order_acquire)) {
    if (now - connected_at_ > config.handshake_timeout) {
      Kick(wire::ERROR_HANDSHAKE_TIMEOUT,
           "no hello within " + std::to_string(config.handshake_timeout.count()) + " ms");
    }
    return;
  }
  const Clock::time_point last{Clock::duration(last_activity_.load(std::memory_order_relaxed))};
  if (now - last > config.idle_timeout) {
    Kick(wire::ERROR_IDLE_TIMEOUT,
         "nothing received for " + std::to_string(config.idle_timeout.count()) + " ms");
  }
}

void Session::OnClosed(Connection::CloseReason reason, const std::string& detail) {
  if (reason == Connection::CloseReason::kSendQueueFull) {
    // No goodbye can reach a client that does not read, so this line is all that tells why.
    if (core_.MayLogDrop()) spdlog::warn("dropping client {}: {}", address_, detail);
    // Counted here because the connection closed itself; drops decided by KickHere or
    // DropForSendBudget were counted there.
    core_.stats().clients_dropped.fetch_add(1, std::memory_order_relaxed);
  } else {
    spdlog::debug("client {} closed: {}", address_, detail);
  }
  // The player did not ask to leave, so it is reported as gone. This comes before the reset, while
  // room_ and actor_ still name its seat.
  if (room_) room_->Leave(actor_, false);
  room_.reset();
  phase_ = Phase::kClosed;
  // A refused session can come here as well; Forget does not find it and changes nothing.
  core_.Forget(this, address_, admission_);
}

// The time is noted even for a request that is then dropped, so a client over the limit does not
// look idle. At a limit of 200, requests 1 to 200 of a window pass, 201 to 400 are dropped and the
// 401st ends the connection.
bool Session::AdmitRequest() {
  const auto now = Clock::now();
  last_activity_.store(now.time_since_epoch().count(), std::memory_order_relaxed);
  if (now - window_start_ >= std::chrono::seconds(1)) {
    window_start_ = now;
    window_requests_ = 0;
    warned_in_window_ = false;
  }
  const int limit = core_.config().max_calls_per_second;
  if (++window_requests_ <= limit) return true;
  if (window_requests_ > 2 * limit) {
    KickHere(wire::ERROR_FLOODING,
             "flooding: over twice the limit of " + std::to_string(limit) + " requests per second");
    return false;
  }
  if (!warned_in_window_) {
    // One warning per window, so the replies do not grow with the number of requests.
    warned_in_window_ = true;
    SendError(wire::OP_NONE, wire::ERROR_RATE_LIMITED,
              "over the limit of " + std::to_string(limit) +
                  " requests per second: requests are dropped until the second is over");
  }
  return false;
}

void Session::OnFrame(std::string_view body) {
  if (phase_ == Phase::kClosed || phase_ == Phase::kMoving) return;
  wire::ClientMessage message;
  // Parsed before it is counted: a frame that does not parse ends the connection, so there is
  // nothing left to limit.
  if (!message.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
    KickHere(wire::ERROR_MALFORMED,
             "frame of " + std::to_string(body.size()) + " bytes is not a valid client message");
    return;
  }
  if (!AdmitRequest()) return;
  if (phase_ == Phase::kHandshake) {
    if (message.kind_case() != wire::ClientMessage::kHello) {
      KickHere(wire::ERROR_NOT_CONNECTED, "the first message must be hello");
      return;
    }
    HandleHello(message.hello());
    return;
  }
  switch (message.kind_case()) {
    case wire::ClientMessage::kHello:
      SendError(wire::OP_HELLO, wire::ERROR_BAD_REQUEST, "hello was already received");
      break;
    case wire::ClientMessage::kPing: {
      wire::ServerMessage out;
      out.mutable_pong()->set_nonce(message.ping().nonce());
      Send(out);
      break;
    }
    case wire::ClientMessage::kCreateRoom:
      HandleCreate(*message.mutable_create_room());
      break;
    case wire::ClientMessage::kJoinRoom:
      HandleJoin(message.join_room());
      break;
    case wire::ClientMessage::kJoinRandom:
      HandleJoinRandom(message.join_random());
      break;
    case wire::ClientMessage::kLeaveRoom:
      HandleLeave();
      break;
    case wire::ClientMessage::kSetNickName:
      HandleNickName(message.set_nick_name());
      break;
    case wire::ClientMessage::kSetRoomFlags:
      HandleFlags(message.set_room_flags());
      break;
    case wire::ClientMessage::kSetMaster:
      HandleSetMaster(message.set_master());
      break;
    case wire::ClientMessage::kCall:
      HandleCall(*message.mutable_call());
      break;
    case wire::ClientMessage::kListRooms:
      HandleListRooms();
      break;
    // Protobuf leaves the kind unset when the field is one it does not know, so a request added by
    // a newer protocol gets an answer and the connection stays open.
    case wire::ClientMessage::KIND_NOT_SET:
      SendError(wire::OP_NONE, wire::ERROR_BAD_REQUEST, "empty or unknown request");
      break;
  }
}

void Session::HandleHello(const wire::Hello& hello) {
  if (hello.protocol() != kProtocolVersion) {
    KickHere(wire::ERROR_PROTOCOL_MISMATCH,
             "client speaks protocol " + std::to_string(hello.protocol()) +
                 ", this server speaks " + std::to_string(kProtocolVersion));
    return;
  }
  if (auto error = CheckHello(hello); !error.empty()) {
    KickHere(wire::ERROR_BAD_REQUEST, "bad hello: " + error);
    return;
  }
  tag_ = hello.version_tag();
  nick_ = hello.nick_name();
  client_id_ = hello.client_id();
  phase_ = Phase::kLobby;
  // From here CheckTimeouts applies the idle time-out, and the next call takes the session off the
  // list that Admit evicts from.
  handshaken_.store(true, std::memory_order_release);
  core_.Authenticated(admission_);
  const auto& config = core_.config();
  wire::ServerMessage out;
  auto& welcome = *out.mutable_welcome();
  welcome.set_protocol(kProtocolVersion);
  welcome.set_max_frame_bytes(static_cast<std::int32_t>(config.max_frame_bytes));
  welcome.set_max_calls_per_second(config.max_calls_per_second);
  welcome.set_idle_timeout_ms(static_cast<std::int32_t>(config.idle_timeout.count()));
  Send(out);
}

// Sends the error itself, so a caller that gets false needs no reply of its own. A client in a
// room has to leave it before entering another.
bool Session::CheckPhaseForRoomChange(wire::Operation operation) {
  switch (phase_) {
    case Phase::kLobby:
      return true;
    case Phase::kInRoom:
      SendError(operation, wire::ERROR_ALREADY_IN_ROOM, "already in room '" + room_->name() + "'");
      return false;
    default:
      SendError(operation, wire::ERROR_BUSY, "another room change is still under way");
      return false;
  }
}

bool Session::RequireRoom(wire::Operation operation) {
  // Both are checked because callers use room_ straight after a true result.
  if (phase_ == Phase::kInRoom && room_) return true;
  SendError(operation, wire::ERROR_NOT_IN_ROOM, "not in a room");
  return false;
}

void Session::HandleLeave() {
  if (!RequireRoom(wire::OP_LEAVE_ROOM)) return;
  // The room is told first, while actor_ still names the member. The tag and the nickname stay, so
  // the client needs no new hello in the lobby.
  room_->Leave(actor_, true);
  room_.reset();
  actor_ = 0;
  phase_ = Phase::kLobby;
}

void Session::HandleNickName(const wire::SetNickName& request) {
  if (auto error = CheckNickName(request.nick_name()); !error.empty()) {
    SendError(wire::OP_SET_NICK_NAME, wire::ERROR_BAD_REQUEST, std::move(error));
    return;
  }
  nick_ = request.nick_name();
  if (phase_ == Phase::kInRoom && room_) room_->SetNickName(actor_, nick_);
}

void Session::HandleFlags(const wire::SetRoomFlags& request) {
  if (!RequireRoom(wire::OP_SET_ROOM_FLAGS)) return;
  // An absent field becomes nullopt, which the room can tell from false: a request with open set
  // to false and no visible passes false and nullopt.
  room_->SetFlags(actor_, request.has_open() ? std::optional<bool>(request.open()) : std::nullopt,
                  request.has_visible() ? std::optional<bool>(request.visible()) : std::nullopt);
}

void Session::HandleSetMaster(const wire::SetMaster& request) {
  if (!RequireRoom(wire::OP_SET_MASTER)) return;
  // Success gets no reply from here, and a refusal goes out under this one code whatever its text
  // says.
  if (auto error = room_->SetMaster(actor_, request.actor()); !error.empty()) {
    SendError(wire::OP_SET_MASTER, wire::ERROR_PLAYER_NOT_FOUND, std::move(error));
  }
}

void Session::HandleCall(wire::Call& call) {
  if (!RequireRoom(wire::OP_CALL)) return;
  if (auto error = CheckCall(call); !error.empty()) {
    SendError(wire::OP_CALL, wire::ERROR_BAD_REQUEST, std::move(error));
    return;
  }
  // A call delivered to three members adds 1 to received and 3 to delivered. Add is a plain load
  // and store, so the counters must be those of the thread running this.
  auto& counters = thread_->counters();
  ThreadCounters::Add(counters.calls_received, 1);
  ThreadCounters::Add(counters.calls_delivered, room_->Call(actor_, call));
}

void Session::HandleListRooms() {
  constexpr std::size_t kListLimit = 100;
  wire::ServerMessage out;
  auto& list = *out.mutable_room_list();
  std::vector<RoomListing> listings;
  // A directory that cannot be reached costs the client this one answer, not its connection.
  try {
    listings = core_.lobby().List(tag_, kListLimit);
  } catch (const DirectoryUnavailable& error) {
    SendError(wire::OP_LIST_ROOMS, wire::ERROR_DIRECTORY_UNAVAILABLE, error.what());
    return;
  }
  for (const auto& listing : listings) {
    auto& summary = *list.add_rooms();
    summary.set_name(listing.name);
    summary.set_max_players(listing.max_players);
    summary.set_player_count(listing.player_count);
    summary.set_open(listing.open);
    for (const auto& [key, value] : listing.published) {
      (*summary.mutable_lobby_properties())[key] = value;
    }
  }
  Send(out);
}

}  // namespace rooms::server
