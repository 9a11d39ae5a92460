#include "rooms/server/session.h"

#include <spdlog/spdlog.h>

#include <optional>
#include <utility>

#include "rooms/server/room.h"
#include "rooms/server/server_core.h"
#include "rooms/server/server_thread.h"
#include "rooms/server/validation.h"

namespace rooms::server {
namespace {

// Rooms one random join may try: a chosen room may fill up before the join lands, most of
// all when a crowd asks at once and everyone is offered the same room first.
constexpr int kRandomJoinAttempts = 16;
constexpr auto kCreationWindow = std::chrono::minutes(1);
// A random join that waits for another client's room asks again this often, and gives up
// (NO_MATCH) after the longest the directory holds a room opening for one client.
constexpr auto kMatchRetry = std::chrono::milliseconds(20);
constexpr auto kMatchWait = std::chrono::seconds(20);

Frame MakeFrame(const wire::ServerMessage& message) {
  return std::make_shared<const std::string>(EncodeFrame(message));
}

}  // namespace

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
    connection_->Close();
  });
}

void Session::Close() {
  OnOwnThread([this] {
    if (connection_) connection_->Close();
  });
}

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
    core_.stats().clients_dropped.fetch_add(1, std::memory_order_relaxed);
  } else {
    spdlog::debug("client {} closed: {}", address_, detail);
  }
  if (room_) room_->Leave(actor_, false);
  room_.reset();
  phase_ = Phase::kClosed;
  core_.Forget(this, address_, admission_);
}

bool Session::JoinOnItsThread(const RoomRef& ref, wire::Operation operation) {
  if (ref.thread == thread_) return JoinHere(ref.room, operation);
  auto carried = connection_->Release();
  if (!carried) return false;  // closing: the join dies with the connection
  ServerThread& target = *ref.thread;
  phase_ = Phase::kMoving;
  moving_.store(true, std::memory_order_release);
  home_.store(&target, std::memory_order_release);
  connection_.reset();
  asio::post(target.io(), [self = shared_from_this(), &target, carried = std::move(*carried),
                           room = ref.room, operation]() mutable {
    self->thread_ = &target;
    const auto connection =
        Connection::Adopt(target, std::move(carried), self->limits_, self->link_);
    self->connection_ = connection;
    self->moving_.store(false, std::memory_order_release);
    self->phase_ = Phase::kLobby;
    // A random join that finds this room full may move on to the next one's thread at once;
    // the session is not this thread's to touch then.
    if (self->JoinHere(room, operation)) return;
    // Frames that came behind the join in the same read are handled now, in the room.
    connection->Start(self->MakeHandlers());
  });
  return true;
}

bool Session::JoinHere(const std::shared_ptr<Room>& room, wire::Operation operation) {
  const JoinResult result = room->Join(shared_from_this(), nick_);
  // Seated or refused, the seat the directory counted for this join is now the room's to count.
  if (!claim_.empty()) {
    core_.lobby().ReleaseClaim(tag_, room->name(), claim_);
    claim_.clear();
  }
  if (result.joined()) {
    room_ = room;
    actor_ = result.actor;
    phase_ = Phase::kInRoom;
    return false;
  }
  if (operation == wire::OP_JOIN_RANDOM) {
    // Taken meanwhile: the next room that fits, until none is left (or the attempts are).
    random_tried_.push_back(room->name());
    return TryRandomRoom();
  }
  phase_ = Phase::kLobby;
  SendError(operation, result.code, result.message);
  return false;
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
    KickHere(wire::ERROR_FLOODING,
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
  if (phase_ == Phase::kClosed || phase_ == Phase::kMoving) return;
  wire::ClientMessage message;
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
  // After a random join found nothing, the room opens where the directory said.
  const NodeRef create_on = std::exchange(create_on_, NodeRef{});
  if (request.has_ticket()) {
    if (!CheckTicket(request.ticket(), request.name(), wire::OP_CREATE_ROOM)) return;
  } else if (!IsHere(create_on)) {
    SendRedirect(wire::OP_CREATE_ROOM, create_on, "", "");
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
    auto candidate = std::make_shared<Room>(core_.lobby(), tag_, settings,
                                            [&core = core_, tag = tag_](const Room& emptied) {
                                              core.RemoveRoom(tag, emptied.name(), &emptied);
                                            });
    try {
      if (core_.lobby().Publish(tag_, candidate->Listing())) room = std::move(candidate);
    } catch (const DirectoryUnavailable& error) {
      SendError(wire::OP_CREATE_ROOM, wire::ERROR_DIRECTORY_UNAVAILABLE, error.what());
      return;
    }
    if (named) break;
  }
  if (!room) {
    SendError(wire::OP_CREATE_ROOM, wire::ERROR_NAME_TAKEN,
              named ? "a room named '" + request.name() + "' already exists"
                    : "could not find a free room name");
    return;
  }
  // The room lives on this thread, so the creator is in it before anyone can find it.
  core_.AddRoom(tag_, room, *thread_);
  recent_creations_.push_back(now);
  JoinHere(room, wire::OP_CREATE_ROOM);
}

void Session::HandleJoin(const wire::JoinRoom& request) {
  if (!CheckPhaseForRoomChange(wire::OP_JOIN_ROOM)) return;
  if (auto error = CheckJoinRoom(request); !error.empty()) {
    SendError(wire::OP_JOIN_ROOM, wire::ERROR_BAD_REQUEST, std::move(error));
    return;
  }
  if (request.has_ticket() && !CheckTicket(request.ticket(), request.name(), wire::OP_JOIN_ROOM)) {
    return;
  }
  const RoomRef room = core_.FindRoom(tag_, request.name());
  if (!room.room) {
    // Not here: perhaps on another node (a ticket holder was sent here, so not again).
    std::optional<NodeRef> host;
    try {
      if (!request.has_ticket()) host = core_.lobby().Locate(tag_, request.name());
    } catch (const DirectoryUnavailable& error) {
      SendError(wire::OP_JOIN_ROOM, wire::ERROR_DIRECTORY_UNAVAILABLE, error.what());
      return;
    }
    if (host && !IsHere(*host)) {
      SendRedirect(wire::OP_JOIN_ROOM, *host, request.name(), "");
      return;
    }
    SendError(wire::OP_JOIN_ROOM, wire::ERROR_ROOM_NOT_FOUND,
              "no room named '" + request.name() + "'");
    return;
  }
  JoinOnItsThread(room, wire::OP_JOIN_ROOM);
}

void Session::HandleJoinRandom(const wire::JoinRandomRoom& request) {
  if (!CheckPhaseForRoomChange(wire::OP_JOIN_RANDOM)) return;
  if (auto error = CheckJoinRandom(request); !error.empty()) {
    SendError(wire::OP_JOIN_RANDOM, wire::ERROR_BAD_REQUEST, std::move(error));
    return;
  }
  random_request_ = request;
  random_tried_.clear();
  create_on_ = {};
  random_deadline_ = Clock::now() + kMatchWait;
  if (request.has_ticket()) {
    // Sent here by another node for a room the directory chose and counted a seat in.
    const auto& ticket = request.ticket();
    if (ticket.room().empty()) {
      SendError(wire::OP_JOIN_RANDOM, wire::ERROR_BAD_TICKET, "ticket refused: it names no room");
      return;
    }
    if (!CheckTicket(ticket, ticket.room(), wire::OP_JOIN_RANDOM)) return;
    if (const RoomRef room = core_.FindRoom(tag_, ticket.room()); room.room) {
      claim_ = ticket.claim();
      JoinOnItsThread(room, wire::OP_JOIN_RANDOM);
      return;
    }
    core_.lobby().ReleaseClaim(tag_, ticket.room(), ticket.claim());
    random_tried_.push_back(ticket.room());
  }
  TryRandomRoom();
}

bool Session::TryRandomRoom() {
  RandomJoinFilter filter;
  filter.max_players = random_request_.expected_max_players();
  for (const auto& [key, value] : random_request_.expected_properties())
    filter.expected[key] = value;
  phase_ = Phase::kLobby;
  while (static_cast<int>(random_tried_.size()) < kRandomJoinAttempts) {
    RandomMatch match;
    try {
      match = core_.lobby().MatchRandom(tag_, filter, random_tried_, client_id_ + '@' + address_);
    } catch (const DirectoryUnavailable& error) {
      SendError(wire::OP_JOIN_RANDOM, wire::ERROR_DIRECTORY_UNAVAILABLE, error.what());
      return false;
    }
    if (match.kind == RandomMatch::Kind::kWait) {
      if (Clock::now() >= random_deadline_) break;
      RetryRandomLater();
      return false;
    }
    if (match.kind == RandomMatch::Kind::kNone) {
      create_on_ = match.node;
      break;
    }
    if (!IsHere(match.node)) {
      SendRedirect(wire::OP_JOIN_RANDOM, match.node, match.room, match.claim);
      return false;
    }
    if (const RoomRef room = core_.FindRoom(tag_, match.room); room.room) {
      claim_ = match.claim;
      return JoinOnItsThread(room, wire::OP_JOIN_RANDOM);
    }
    core_.lobby().ReleaseClaim(tag_, match.room, match.claim);
    random_tried_.push_back(match.room);  // listed but already gone from this node
  }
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
  return false;
}

void Session::RetryRandomLater() {
  phase_ = Phase::kMatching;
  auto timer = std::make_shared<asio::steady_timer>(thread_->io(), kMatchRetry);
  timer->async_wait([self = shared_from_this(), timer](const std::error_code& error) {
    if (error || self->phase_ != Phase::kMatching) return;  // closed meanwhile
    self->TryRandomRoom();
  });
}

bool Session::IsHere(const NodeRef& node) const {
  return node.id.empty() || node.id == core_.config().node.node_id || !core_.tickets();
}

void Session::SendRedirect(wire::Operation operation, const NodeRef& node, const std::string& room,
                           const std::string& claim) {
  wire::ServerMessage out;
  auto& redirect = *out.mutable_redirect();
  redirect.set_operation(operation);
  redirect.set_address(node.address);
  redirect.set_room(room);
  *redirect.mutable_ticket() =
      core_.tickets()->Issue(node.id, room, client_id_, claim, core_.config().node.ticket_lifetime);
  Send(out);
}

bool Session::CheckTicket(const wire::Ticket& ticket, const std::string& room,
                          wire::Operation operation) {
  const TicketSigner* tickets = core_.tickets();
  std::string error = tickets ? tickets->Check(ticket, core_.config().node.node_id, room, client_id_)
                              : "this server is not a node of several and takes no tickets";
  if (error.empty()) return true;
  if (core_.MayLogDrop()) spdlog::warn("refused a ticket from {}: {}", address_, error);
  SendError(operation, wire::ERROR_BAD_TICKET, "ticket refused: " + error);
  return false;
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
  room_->SetFlags(actor_, request.has_open() ? std::optional<bool>(request.open()) : std::nullopt,
                  request.has_visible() ? std::optional<bool>(request.visible()) : std::nullopt);
}

void Session::HandleSetMaster(const wire::SetMaster& request) {
  if (!RequireRoom(wire::OP_SET_MASTER)) return;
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
  auto& counters = thread_->counters();
  ThreadCounters::Add(counters.calls_received, 1);
  ThreadCounters::Add(counters.calls_delivered, room_->Call(actor_, call));
}

void Session::HandleListRooms() {
  constexpr std::size_t kListLimit = 100;
  wire::ServerMessage out;
  auto& list = *out.mutable_room_list();
  std::vector<RoomListing> listings;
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
