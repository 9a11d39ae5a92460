// The session's way into rooms: create, join by name, random join, on this node or, with a
// directory shared by several nodes, by a redirect with a ticket to the node that hosts it.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "rooms/server/room.h"
#include "rooms/server/server_core.h"
#include "rooms/server/server_thread.h"
#include "rooms/server/session.h"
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

}  // namespace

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
  // A seat the directory counted for this join goes with it: into the room's count, or back.
  const JoinResult result = room->Join(shared_from_this(), nick_, claim_);
  if (!result.joined() && !claim_.empty()) core_.lobby().ReleaseClaim(tag_, room->name(), claim_);
  claim_.clear();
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
  random_unready_.clear();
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
    // Listed but not here: a room another thread has just published and is about to register
    // (asked again shortly, once), or one already gone from this node.
    if (std::find(random_unready_.begin(), random_unready_.end(), match.room) ==
        random_unready_.end()) {
      random_unready_.push_back(match.room);
      RetryRandomLater();
      return false;
    }
    random_tried_.push_back(match.room);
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
  std::string error = tickets
                          ? tickets->Check(ticket, core_.config().node.node_id, room, client_id_)
                          : "this server is not a node of several and takes no tickets";
  if (error.empty()) return true;
  if (core_.MayLogDrop()) spdlog::warn("refused a ticket from {}: {}", address_, error);
  SendError(operation, wire::ERROR_BAD_TICKET, "ticket refused: " + error);
  return false;
}

}  // namespace rooms::server
