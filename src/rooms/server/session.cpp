#include "rooms/server/session.h"

#include <spdlog/spdlog.h>

#include "rooms/server/room.h"
#include "rooms/server/server_core.h"
#include "rooms/server/validation.h"

namespace rooms::server {
namespace {

constexpr int kRandomJoinAttempts = 3;  // a chosen room may fill up before the join lands
constexpr auto kCreationWindow = std::chrono::minutes(1);

Frame MakeFrame(const wire::ServerMessage& message) {
  return std::make_shared<const std::string>(EncodeFrame(message));
}

}  // namespace

Session::Session(ServerCore& core, asio::ip::tcp::socket socket, std::string address)
    : core_(core),
      address_(std::move(address)),
      socket_(std::make_shared<FrameSocket>(
          std::move(socket),
          FrameSocket::Limits{core.config().max_frame_bytes, core.config().max_send_queue_bytes,
                              std::chrono::milliseconds(1000), core.config().send_buffer_bytes},
          &core.stats().bytes)),
      last_activity_(Clock::now().time_since_epoch().count()) {}

void Session::Start() {
  asio::dispatch(socket_->executor(), [self = shared_from_this()] {
    self->socket_->Start(
        [self](std::string_view body) { self->OnFrame(body); },
        [self](FrameSocket::CloseReason reason, const std::string& detail) {
          self->OnClosed(reason, detail);
        },
        [self](const std::string& detail) { self->Kick(wire::ERROR_FRAME_TOO_LARGE, detail); });
    wire::ErrorCode code = wire::ERROR_NONE;
    const std::string refusal = self->core_.Admit(self, self->address_, code, self->admission_);
    if (!refusal.empty()) {
      self->core_.stats().connections_refused.fetch_add(1, std::memory_order_relaxed);
      if (self->core_.MayLogDrop()) spdlog::warn("refused {}: {}", self->address_, refusal);
      self->phase_ = Phase::kClosed;
      wire::ServerMessage message;
      message.mutable_disconnect()->set_code(code);
      message.mutable_disconnect()->set_message(refusal);
      self->socket_->CloseAfterSending(MakeFrame(message));
      return;
    }
    self->core_.stats().connections_accepted.fetch_add(1, std::memory_order_relaxed);
  });
}

void Session::Deliver(const Frame& frame) {
  if (socket_->Send(frame)) core_.CheckSendBudget();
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
  if (socket_->closing()) return;
  if (core_.MayLogDrop()) spdlog::info("dropping client {}: {}", address_, message);
  core_.stats().clients_dropped.fetch_add(1, std::memory_order_relaxed);
  wire::ServerMessage out;
  out.mutable_disconnect()->set_code(code);
  out.mutable_disconnect()->set_message(std::move(message));
  socket_->CloseAfterSending(MakeFrame(out));
}

void Session::DropForSendBudget(std::size_t owed, std::size_t total) {
  if (socket_->closing()) return;
  if (core_.MayLogDrop()) {
    spdlog::warn(
        "dropping client {}: owed {} bytes while all clients are owed {}, over the "
        "budget of {} bytes: the clients owed the most go first",
        address_, owed, total, core_.config().max_total_send_bytes);
  }
  core_.stats().clients_dropped.fetch_add(1, std::memory_order_relaxed);
  socket_->Close();
}

void Session::CheckTimeouts(Clock::time_point now) {
  if (socket_->closing()) return;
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

void Session::OnClosed(FrameSocket::CloseReason reason, const std::string& detail) {
  if (reason == FrameSocket::CloseReason::kSendQueueFull) {
    // No goodbye can reach a client that does not read, so this line is all that tells why.
    if (core_.MayLogDrop()) spdlog::warn("dropping client {}: {}", address_, detail);
    core_.stats().clients_dropped.fetch_add(1, std::memory_order_relaxed);
  } else {
    spdlog::debug("client {} closed: {}", address_, detail);
  }
  if (room_) room_->Leave(actor_, false);
  room_.reset();
  phase_ = Phase::kClosed;
  core_.Forget(this, address_, admission_);
}

void Session::Joined(std::shared_ptr<Room> room, int actor) {
  asio::dispatch(socket_->executor(), [self = shared_from_this(), room = std::move(room), actor] {
    if (self->phase_ == Phase::kClosed || self->socket_->closing()) {
      room->Leave(actor, false);  // the client went away while its join was on the way
      return;
    }
    self->room_ = room;
    self->actor_ = actor;
    self->phase_ = Phase::kInRoom;
    // A nick name changed while the join was on its way is passed on now.
    if (self->nick_ != self->joining_nick_) room->SetNickName(actor, self->nick_);
  });
}

void Session::JoinFailed(wire::Operation operation, wire::ErrorCode code, std::string message,
                         std::string room_name) {
  asio::dispatch(socket_->executor(),
                 [self = shared_from_this(), operation, code, message = std::move(message),
                  room_name = std::move(room_name)]() mutable {
                   if (self->phase_ != Phase::kJoining) return;
                   if (operation == wire::OP_JOIN_RANDOM &&
                       static_cast<int>(self->random_tried_.size()) < kRandomJoinAttempts) {
                     self->random_tried_.push_back(std::move(room_name));
                     self->TryRandomRoom();
                     return;
                   }
                   self->phase_ = Phase::kLobby;
                   self->SendError(operation, code, std::move(message));
                 });
}

void Session::Left() {
  asio::dispatch(socket_->executor(), [self = shared_from_this()] {
    if (self->phase_ == Phase::kLeaving) self->phase_ = Phase::kLobby;
  });
}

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
    Kick(wire::ERROR_FLOODING,
         "flooding: over twice the limit of " + std::to_string(limit) + " requests per second");
    return false;
  }
  if (!warned_in_window_) {
    warned_in_window_ = true;
    SendError(wire::OP_NONE, wire::ERROR_RATE_LIMITED,
              "over the limit of " + std::to_string(limit) +
                  " requests per second: requests are dropped until the second is over");
  }
  return false;
}

void Session::OnFrame(std::string_view body) {
  if (phase_ == Phase::kClosed) return;
  wire::ClientMessage message;
  if (!message.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
    Kick(wire::ERROR_MALFORMED,
         "frame of " + std::to_string(body.size()) + " bytes is not a valid client message");
    return;
  }
  if (!AdmitRequest()) return;
  if (phase_ == Phase::kHandshake) {
    if (message.kind_case() != wire::ClientMessage::kHello) {
      Kick(wire::ERROR_NOT_CONNECTED, "the first message must be hello");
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
    case wire::ClientMessage::KIND_NOT_SET:
      SendError(wire::OP_NONE, wire::ERROR_BAD_REQUEST, "empty or unknown request");
      break;
  }
}

void Session::HandleHello(const wire::Hello& hello) {
  if (hello.protocol() != kProtocolVersion) {
    Kick(wire::ERROR_PROTOCOL_MISMATCH,
         "client speaks protocol " + std::to_string(hello.protocol()) + ", this server speaks " +
             std::to_string(kProtocolVersion));
    return;
  }
  if (auto error = CheckHello(hello); !error.empty()) {
    Kick(wire::ERROR_BAD_REQUEST, "bad hello: " + error);
    return;
  }
  tag_ = hello.version_tag();
  nick_ = hello.nick_name();
  phase_ = Phase::kLobby;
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

void Session::HandleCreate(wire::CreateRoom& request) {
  if (!CheckPhaseForRoomChange(wire::OP_CREATE_ROOM)) return;
  const auto& config = core_.config();
  if (auto error = CheckCreateRoom(request, config.max_players_per_room); !error.empty()) {
    SendError(wire::OP_CREATE_ROOM, wire::ERROR_BAD_REQUEST, std::move(error));
    return;
  }
  const auto now = Clock::now();
  while (!recent_creations_.empty() && now - recent_creations_.front() > kCreationWindow) {
    recent_creations_.pop_front();
  }
  if (static_cast<int>(recent_creations_.size()) >= config.max_rooms_per_client) {
    SendError(wire::OP_CREATE_ROOM, wire::ERROR_ROOM_LIMIT,
              "room limit: at most " + std::to_string(config.max_rooms_per_client) +
                  " rooms per client per minute");
    return;
  }

  RoomSettings settings;
  settings.max_players = request.max_players();
  settings.open = !request.closed();
  settings.visible = !request.hidden();
  settings.properties.swap(*request.mutable_properties());
  settings.lobby_keys.assign(request.lobby_keys().begin(), request.lobby_keys().end());
  const bool named = !request.name().empty();
  std::shared_ptr<Room> room;
  for (int attempt = 0; attempt < 4 && !room; ++attempt) {
    settings.name = named ? request.name() : core_.NewRoomName();
    auto candidate = std::make_shared<Room>(core_, tag_, settings);
    if (core_.lobby().Publish(tag_, candidate->Listing())) room = std::move(candidate);
    if (named) break;
  }
  if (!room) {
    SendError(wire::OP_CREATE_ROOM, wire::ERROR_NAME_TAKEN,
              named ? "a room named '" + request.name() + "' already exists"
                    : "could not find a free room name");
    return;
  }
  core_.AddRoom(tag_, room);
  recent_creations_.push_back(now);
  phase_ = Phase::kJoining;
  joining_nick_ = nick_;
  room->Join(shared_from_this(), nick_, wire::OP_CREATE_ROOM);
}

void Session::HandleJoin(const wire::JoinRoom& request) {
  if (!CheckPhaseForRoomChange(wire::OP_JOIN_ROOM)) return;
  if (auto error = CheckJoinRoom(request); !error.empty()) {
    SendError(wire::OP_JOIN_ROOM, wire::ERROR_BAD_REQUEST, std::move(error));
    return;
  }
  auto room = core_.FindRoom(tag_, request.name());
  if (!room) {
    SendError(wire::OP_JOIN_ROOM, wire::ERROR_ROOM_NOT_FOUND,
              "no room named '" + request.name() + "'");
    return;
  }
  phase_ = Phase::kJoining;
  joining_nick_ = nick_;
  room->Join(shared_from_this(), nick_, wire::OP_JOIN_ROOM);
}

void Session::HandleJoinRandom(const wire::JoinRandomRoom& request) {
  if (!CheckPhaseForRoomChange(wire::OP_JOIN_RANDOM)) return;
  if (auto error = CheckJoinRandom(request); !error.empty()) {
    SendError(wire::OP_JOIN_RANDOM, wire::ERROR_BAD_REQUEST, std::move(error));
    return;
  }
  random_request_ = request;
  random_tried_.clear();
  phase_ = Phase::kJoining;
  TryRandomRoom();
}

void Session::TryRandomRoom() {
  RandomJoinFilter filter;
  filter.max_players = random_request_.expected_max_players();
  for (const auto& [key, value] : random_request_.expected_properties())
    filter.expected[key] = value;
  for (;;) {
    const auto name = core_.lobby().FindRandom(tag_, filter, random_tried_);
    if (!name) break;
    if (auto room = core_.FindRoom(tag_, *name)) {
      joining_nick_ = nick_;
      room->Join(shared_from_this(), nick_, wire::OP_JOIN_RANDOM);
      return;
    }
    random_tried_.push_back(*name);  // listed but already gone from this node
    if (static_cast<int>(random_tried_.size()) > kRandomJoinAttempts) break;
  }
  phase_ = Phase::kLobby;
  std::string wanted;
  for (const auto& [key, value] : filter.expected) {
    wanted += (wanted.empty() ? "" : ", ") + key + "=" + std::to_string(value);
  }
  if (filter.max_players > 0) {
    wanted += (wanted.empty() ? "" : ", ") + std::string("max players ") +
              std::to_string(filter.max_players);
  }
  SendError(wire::OP_JOIN_RANDOM, wire::ERROR_NO_MATCH,
            "no open room matches" + (wanted.empty() ? std::string() : " " + wanted));
}

bool Session::RequireRoom(wire::Operation operation) {
  if (phase_ == Phase::kInRoom && room_) return true;
  SendError(operation, wire::ERROR_NOT_IN_ROOM, "not in a room");
  return false;
}

void Session::HandleLeave() {
  if (!RequireRoom(wire::OP_LEAVE_ROOM)) return;
  room_->Leave(actor_, true);
  room_.reset();
  actor_ = 0;
  phase_ = Phase::kLeaving;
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
  room_->SetFlags(actor_, request.has_open() ? std::optional<bool>(request.open()) : std::nullopt,
                  request.has_visible() ? std::optional<bool>(request.visible()) : std::nullopt);
}

void Session::HandleSetMaster(const wire::SetMaster& request) {
  if (!RequireRoom(wire::OP_SET_MASTER)) return;
  room_->SetMaster(actor_, request.actor());
}

void Session::HandleCall(wire::Call& call) {
  if (!RequireRoom(wire::OP_CALL)) return;
  if (auto error = CheckCall(call); !error.empty()) {
    SendError(wire::OP_CALL, wire::ERROR_BAD_REQUEST, std::move(error));
    return;
  }
  core_.stats().calls_received.fetch_add(1, std::memory_order_relaxed);
  room_->Call(actor_, std::move(call));
}

void Session::HandleListRooms() {
  constexpr std::size_t kListLimit = 100;
  wire::ServerMessage out;
  auto& list = *out.mutable_room_list();
  for (const auto& listing : core_.lobby().List(tag_, kListLimit)) {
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
