/*
 * Keeps the game's side of a session: the connection, its state and a local copy of the room.
 * Requests check the state, become wire messages and go out over the connection. What comes back
 * waits in the inbox until the game calls Service, which updates the state and calls the listener
 * and the call handlers on the caller's thread. Each connection has a generation number, and items
 * from an earlier one are dropped. A redirect swaps the connection in the middle of a room change
 * and repeats the request at the new address.
 */
#include "rooms/client/client.h"

#include <algorithm>

#include "rooms/client/client_connection.h"
#include "rooms/net/random_id.h"

namespace rooms {

const char* ToString(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::kConnectFailed:
      return "connect failed";
    case DisconnectCause::kHandshakeTimeout:
      return "handshake time-out";
    case DisconnectCause::kServerClosed:
      return "closed by the server";
    case DisconnectCause::kNetworkError:
      return "network error";
    case DisconnectCause::kServerTimeout:
      return "server time-out";
    case DisconnectCause::kBackgroundTimeout:
      return "background time-out";
    case DisconnectCause::kProtocolError:
      return "protocol error";
    case DisconnectCause::kClientOverloaded:
      return "client overloaded";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new cause is not handled.
  return "unknown";
}

namespace {

Player FromWire(const wire::Player& player) {
  return Player{player.actor(), player.nick_name()};
}

wire::Target ToWire(Target target) {
  switch (target) {
    case Target::kOthers:
      return wire::TARGET_OTHERS;
    case Target::kMaster:
      return wire::TARGET_MASTER;
    case Target::kAll:
      break;
  }
  return wire::TARGET_ALL;
}

// A node that keeps sending the client on is broken; a room change follows this many redirects.
constexpr int kMaxRedirects = 3;

// "host:port" (an IPv6 host in brackets); false when it is not one.
bool ParseAddress(const std::string& address, std::string& host, std::uint16_t& port) {
  // The last colon separates the port, since an IPv6 host has colons of its own: "[::1]:5055"
  // gives host "::1" and port 5055. The outputs may already be changed when this returns false.
  const auto colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == address.size()) return false;
  host = address.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  unsigned long value = 0;
  for (std::size_t i = colon + 1; i < address.size(); ++i) {
    if (address[i] < '0' || address[i] > '9') return false;
    value = value * 10 + static_cast<unsigned long>(address[i] - '0');
    // Checked after every digit, so the value never gets beyond 655359 and a long string of digits
    // cannot overflow it.
    if (value > 65535) return false;
  }
  port = static_cast<std::uint16_t>(value);
  return port != 0;
}

}  // namespace

// A null network gives the client a thread of its own, while a shared one can serve several
// clients. The inbox size is read from the member, because the parameter has been moved from by
// then.
Client::Client(ClientSettings settings, std::shared_ptr<NetworkThread> network)
    : settings_(std::move(settings)),
      network_(network ? std::move(network) : std::make_shared<NetworkThread>()),
      inbox_(std::make_shared<Inbox>(settings_.max_pending_events)) {
  // Made up once and kept in the settings, so reconnects and redirects present the same id.
  if (settings_.client_id.empty()) settings_.client_id = RandomHexId();
}

Client::~Client() {
  Disconnect();
}

// An empty handler removes the binding, and a second registration under the same name replaces the
// first.
void Client::RegisterCall(std::string method, CallHandler handler) {
  if (!handler) {
    handlers_.erase(method);
    return;
  }
  handlers_[std::move(method)] = std::make_shared<CallHandler>(std::move(handler));
}

// True only means that an attempt has begun. Its outcome reaches the listener through Service.
bool Client::Connect() {
  if (state_ != State::kDisconnected) return false;
  state_ = State::kConnecting;
  OpenConnection(settings_);
  return true;
}

void Client::OpenConnection(const ClientSettings& target) {
  // Raised before the connection is made, so that whatever it delivers carries the new number and
  // passes the check in Service.
  ++generation_;
  connection_ = std::make_shared<ClientConnection>(network_->io(), target, generation_, inbox_);
  connection_->Start();
  // The background state belongs to the client and must be handed to every new connection,
  // including one opened for a redirect.
  if (background_) connection_->SetBackground(true, settings_.background_timeout);
}

// Takes effect at once and calls no listener method. It may be called from a handler: Service
// compares generations item by item, so the rest of its batch is skipped.
void Client::Disconnect() {
  if (connection_) connection_->Close();
  connection_.reset();
  ++generation_;  // whatever the old connection still delivers is dropped
  state_ = State::kDisconnected;
  redirecting_ = false;
  ResetRoom();
}

void Client::FollowRedirect(const wire::Redirect& redirect) {
  // A copy, so the redirect's host and port last for this connection only and a later Connect
  // starts from the configured address again.
  ClientSettings target = settings_;
  // The count goes up only while joining. Three redirects are followed and the fourth fails the
  // room change. In that case the current connection is kept.
  if (state_ != State::kJoining || ++redirects_ > kMaxRedirects ||
      !ParseAddress(redirect.address(), target.host, target.port)) {
    FailRoomChange(redirect.operation(), wire::ERROR_DIRECTORY_UNAVAILABLE,
                   "cannot follow the redirect to '" + redirect.address() + "'");
    return;
  }
  // The ticket goes into the saved request, which is sent again once the new connection is
  // welcomed.
  switch (room_change_.kind_case()) {
    case wire::ClientMessage::kJoinRandom:
      *room_change_.mutable_join_random()->mutable_ticket() = redirect.ticket();
      break;
    case wire::ClientMessage::kJoinRoom:
      *room_change_.mutable_join_room()->mutable_ticket() = redirect.ticket();
      break;
    case wire::ClientMessage::kCreateRoom:
      *room_change_.mutable_create_room()->mutable_ticket() = redirect.ticket();
      break;
    default:
      return;
  }
  // The old node's connection goes without a word; the game sees one room change.
  connection_->Close();
  redirecting_ = true;
  // The new handshake carries this name. Requests are refused during the redirect, so a name set
  // in the meantime is noticed by comparison when the welcome arrives.
  redirect_nick_ = settings_.nick_name;
  OpenConnection(target);
}

void Client::FailRoomChange(wire::Operation operation, ErrorCode code, const std::string& message) {
  Listener null_listener;
  Listener& listener = listener_ ? *listener_ : null_listener;
  const bool room_change = operation == wire::OP_CREATE_ROOM || operation == wire::OP_JOIN_ROOM ||
                           operation == wire::OP_JOIN_RANDOM;
  // Set before the callback, so that the listener can ask for another room from inside it. An
  // error about some other operation leaves a pending join alone.
  if (room_change && state_ == State::kJoining) state_ = State::kInLobby;
  switch (operation) {
    case wire::OP_CREATE_ROOM:
      listener.OnCreateRoomFailed(code, message);
      break;
    case wire::OP_JOIN_ROOM:
      listener.OnJoinRoomFailed(code, message);
      break;
    case wire::OP_JOIN_RANDOM:
      listener.OnJoinRandomFailed(code, message);
      break;
    default:
      listener.OnError(code, message);
      break;
  }
}

void Client::ResetRoom() {
  room_ = RoomView{};
  actor_ = 0;
}

// The pointer leads into the player list, so it holds only until that list changes. Do not keep it
// across Service.
const Player* Client::FindPlayer(int actor) const {
  if (!InRoom()) return nullptr;
  const auto it = std::find_if(room_.players.begin(), room_.players.end(),
                               [actor](const Player& p) { return p.actor == actor; });
  return it == room_.players.end() ? nullptr : &*it;
}

// Goes by the order of the list, not by actor number, and wraps round: with actors 1, 3 and 4 the
// one after 4 is 1. A player alone in the room has no next one.
const Player* Client::NextPlayer(int actor) const {
  if (!InRoom() || room_.players.size() < 2) return nullptr;
  const auto it = std::find_if(room_.players.begin(), room_.players.end(),
                               [actor](const Player& p) { return p.actor == actor; });
  if (it == room_.players.end()) return nullptr;
  const auto next = std::next(it);
  return next == room_.players.end() ? &room_.players.front() : &*next;
}

std::chrono::microseconds Client::round_trip() const {
  return connection_ ? connection_->round_trip() : std::chrono::microseconds(0);
}

// Refused during a redirect, because the new connection has not been welcomed yet and the saved
// room change has to go first.
bool Client::SendRequest(const wire::ClientMessage& message) {
  return connection_ && !redirecting_ &&
         connection_->Send(std::make_shared<const std::string>(EncodeFrame(message)));
}

// State and saved copy change only after the message went out, so a failed send leaves the client
// in the lobby. The copy is what a redirect repeats, and the redirect count starts again with each
// new room change.
bool Client::SendRoomChange(wire::ClientMessage message) {
  if (!SendRequest(message)) return false;
  room_change_ = std::move(message);
  redirects_ = 0;
  state_ = State::kJoining;
  return true;
}

bool Client::JoinRandomRoom(const RandomJoinFilter& filter) {
  if (state_ != State::kInLobby) return false;
  wire::ClientMessage message;
  auto& request = *message.mutable_join_random();
  for (const auto& [key, value] : filter.expected_properties) {
    (*request.mutable_expected_properties())[key] = value;
  }
  request.set_expected_max_players(filter.expected_max_players);
  return SendRoomChange(std::move(message));
}

bool Client::CreateRoom(const std::string& name, const RoomOptions& options) {
  if (state_ != State::kInLobby) return false;
  wire::ClientMessage message;
  auto& request = *message.mutable_create_room();
  request.set_name(name);
  request.set_max_players(options.max_players);
  for (const auto& [key, value] : options.properties) {
    rooms::ToWire(value, (*request.mutable_properties())[key]);
  }
  for (const auto& key : options.lobby_keys) request.add_lobby_keys(key);
  // The wire fields are the inverse of the options. An unset protobuf bool reads as false, so a
  // message without them means an open, visible room.
  request.set_closed(!options.open);
  request.set_hidden(!options.visible);
  return SendRoomChange(std::move(message));
}

bool Client::JoinRoom(const std::string& name) {
  if (state_ != State::kInLobby) return false;
  wire::ClientMessage message;
  message.mutable_join_room()->set_name(name);
  return SendRoomChange(std::move(message));
}

bool Client::LeaveRoom() {
  if (state_ != State::kInRoom) return false;
  wire::ClientMessage message;
  message.mutable_leave_room();
  if (!SendRequest(message)) return false;
  // The local room is emptied right away, but the lobby is reached only when the server confirms.
  // Until then a new room change is refused.
  state_ = State::kLeaving;
  ResetRoom();
  return true;
}

bool Client::RequestRoomList() {
  if (!IsConnected()) return false;
  wire::ClientMessage message;
  message.mutable_list_rooms();
  return SendRequest(message);
}

void Client::SetNickName(const std::string& nick) {
  settings_.nick_name = nick;
  // The player's own entry changes at once, without waiting for the server. Outside a room the
  // list is empty and the loop does nothing.
  for (auto& player : room_.players) {
    if (player.actor == actor_) player.nick_name = nick;
  }
  if (!IsConnected()) return;  // the handshake carries it
  wire::ClientMessage message;
  message.mutable_set_nick_name()->set_nick_name(nick);
  SendRequest(message);
}

// Only asks the server. The local flag changes when the room flags message arrives, so reading it
// right after this call still gives the old value.
bool Client::SetRoomOpen(bool open) {
  if (!InRoom()) return false;
  wire::ClientMessage message;
  message.mutable_set_room_flags()->set_open(open);
  return SendRequest(message);
}

bool Client::SetRoomVisible(bool visible) {
  if (!InRoom()) return false;
  wire::ClientMessage message;
  message.mutable_set_room_flags()->set_visible(visible);
  return SendRequest(message);
}

// Also just a request: the local master changes with the server's message about it.
bool Client::SetMasterClient(int actor) {
  if (!InRoom()) return false;
  wire::ClientMessage message;
  message.mutable_set_master()->set_actor(actor);
  return SendRequest(message);
}

bool Client::Call(std::string_view method, Target target, std::vector<Value> args) {
  if (!InRoom()) return false;
  wire::ClientMessage message;
  auto& call = *message.mutable_call();
  call.set_method(std::string(method));
  call.set_target(ToWire(target));
  for (const auto& arg : args) rooms::ToWire(arg, *call.add_args());
  // Sent before the local copy runs, so a call made by that handler leaves after this one.
  if (!SendRequest(message)) return false;
  // For everyone in the room the local copy runs here, before Call returns, with this client as
  // the sender. The arguments can be moved because they are already encoded.
  if (target == Target::kAll) Dispatch(RemoteCall{actor_, std::string(method), std::move(args)});
  return true;
}

void Client::SetBackground(bool background) {
  // Remembered even without a connection, so that one opened later starts with it.
  background_ = background;
  if (connection_) connection_->SetBackground(background, settings_.background_timeout);
}

void Client::SetBackgroundTimeout(std::chrono::milliseconds timeout) {
  settings_.background_timeout = timeout;
  if (background_ && connection_) connection_->SetBackground(true, timeout);
}

// A handler registered under the method's name takes the call, and the listener sees only calls
// that have none.
void Client::Dispatch(const RemoteCall& call) {
  if (const auto it = handlers_.find(call.method); it != handlers_.end()) {
    const auto handler = it->second;  // stays alive even if the handler rebinds its name
    (*handler)(call);
  } else if (listener_) {
    listener_->OnCall(call);
  }
}

void Client::Service() {
  if (servicing_) return;  // a handler that calls Service() again gets nothing new
  servicing_ = true;
  inbox_->TakeAll(pending_);
  while (!pending_.empty()) {
    // Taken off the queue before it is handled, so nothing a handler does can reach the item in
    // use.
    InboxItem item = std::move(pending_.front());
    pending_.pop_front();
    // Tested for each item rather than once, since handling one may disconnect or follow a
    // redirect, which makes the rest of the batch stale.
    if (item.generation == generation_) Handle(item);
  }
  servicing_ = false;
}

void Client::Handle(InboxItem& item) {
  switch (item.kind) {
    case InboxItem::Kind::kMessage:
      HandleMessage(item.message);
      return;
    case InboxItem::Kind::kConnectFailed:
    case InboxItem::Kind::kConnectionLost: {
      // Not reaching the node a redirect named loses the connection the game had.
      const bool failed = item.kind == InboxItem::Kind::kConnectFailed && !redirecting_;
      // Everything is reset before the listener hears of it, so it finds the client disconnected
      // and can call Connect from the callback. The raised generation drops what the lost
      // connection still has queued.
      redirecting_ = false;
      connection_.reset();
      ++generation_;
      state_ = State::kDisconnected;
      ResetRoom();
      if (!listener_) return;
      if (failed) {
        listener_->OnConnectionFailed(item.info);
      } else {
        listener_->OnConnectionLost(item.info);
      }
      return;
    }
  }
}

// Works in two steps. The first switch deals with the connection, the lobby and room changes, the
// second with events inside a room. Kinds that a switch does not know pass through its default.
void Client::HandleMessage(wire::ServerMessage& message) {
  Listener null_listener;
  Listener& listener = listener_ ? *listener_ : null_listener;
  switch (message.kind_case()) {
    case wire::ServerMessage::kWelcome:
      if (redirecting_) {
        // At the node the redirect named: the same room change again, with its ticket.
        redirecting_ = false;
        // The redirect flag had to be cleared first, or SendRequest would refuse both messages.
        // The state stays at joining, and the listener is not told of a second arrival in the
        // lobby.
        if (settings_.nick_name != redirect_nick_) SetNickName(settings_.nick_name);
        SendRequest(room_change_);
        break;
      }
      state_ = State::kInLobby;
      listener.OnConnectedToLobby();
      break;
    case wire::ServerMessage::kRedirect:
      FollowRedirect(message.redirect());
      break;
    case wire::ServerMessage::kError:
      FailRoomChange(message.error().operation(), message.error().code(),
                     message.error().message());
      break;
    case wire::ServerMessage::kRoomJoined: {
      const auto& joined = message.room_joined();
      const auto& state = joined.room();
      // The lists and maps below are filled by adding, so what an earlier room left must go first.
      ResetRoom();
      room_.name = state.name();
      room_.max_players = state.max_players();
      room_.open = state.open();
      room_.visible = state.visible();
      for (const auto& [key, value] : state.properties())
        room_.properties[key] = rooms::FromWire(value);
      room_.lobby_keys.assign(state.lobby_keys().begin(), state.lobby_keys().end());
      for (const auto& player : state.players()) room_.players.push_back(FromWire(player));
      room_.master_actor = state.master_actor();
      actor_ = joined.actor();
      // Set after the room is filled and before the callback, so the listener can look up players
      // and make calls from it.
      state_ = State::kInRoom;
      listener.OnJoinedRoom();
      break;
    }
    case wire::ServerMessage::kLeftRoom:
      // A confirmation that was not waited for, for example after a reconnect, changes nothing.
      if (state_ == State::kLeaving) {
        state_ = State::kInLobby;
        listener.OnLeftRoom();
      }
      break;
    case wire::ServerMessage::kRoomList: {
      std::vector<RoomSummary> rooms;
      for (const auto& summary : message.room_list().rooms()) {
        RoomSummary out{
            summary.name(), summary.max_players(), summary.player_count(), summary.open(), {}};
        for (const auto& [key, value] : summary.lobby_properties())
          out.lobby_properties[key] = value;
        rooms.push_back(std::move(out));
      }
      listener.OnRoomList(rooms);
      break;
    }
    default:
      break;
  }
  // Everything below belongs to the room the client is in; stale room traffic that arrives
  // after LeaveRoom() is dropped.
  if (!InRoom()) return;
  switch (message.kind_case()) {
    case wire::ServerMessage::kPlayerEntered: {
      Player player = FromWire(message.player_entered().player());
      room_.players.push_back(player);
      listener.OnPlayerEntered(player);
      break;
    }
    case wire::ServerMessage::kPlayerLeft: {
      Player player = FromWire(message.player_left().player());
      // Removed before the callback, so a lookup from inside it no longer finds the player. The
      // listener gets a separate copy.
      std::erase_if(room_.players, [&](const Player& p) { return p.actor == player.actor; });
      listener.OnPlayerLeft(player);
      break;
    }
    case wire::ServerMessage::kPlayerChanged: {
      Player player = FromWire(message.player_changed().player());
      for (auto& p : room_.players) {
        if (p.actor == player.actor) p.nick_name = player.nick_name;
      }
      listener.OnPlayerChanged(player);
      break;
    }
    case wire::ServerMessage::kMasterChanged: {
      room_.master_actor = message.master_changed().master_actor();
      const Player* master = FindPlayer(room_.master_actor);
      // The new master may not be in the local list. The listener then gets the actor number with
      // an empty name.
      listener.OnMasterChanged(master ? *master : Player{room_.master_actor, {}});
      break;
    }
    case wire::ServerMessage::kRoomFlagsChanged:
      room_.open = message.room_flags_changed().open();
      room_.visible = message.room_flags_changed().visible();
      listener.OnRoomFlagsChanged(room_.open, room_.visible);
      break;
    case wire::ServerMessage::kCall: {
      auto& delivered = *message.mutable_call();
      RemoteCall call;
      call.sender = delivered.sender();
      // The message belongs to the item being handled and is not read again, so the name is moved
      // out instead of copied.
      call.method = std::move(*delivered.mutable_method());
      call.args.reserve(delivered.args_size());
      for (const auto& arg : delivered.args()) call.args.push_back(rooms::FromWire(arg));
      Dispatch(call);
      break;
    }
    default:
      break;
  }
}

}  // namespace rooms
