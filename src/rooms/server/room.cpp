#include "rooms/server/room.h"

#include <algorithm>

#include "rooms/server/server_core.h"
#include "rooms/server/session.h"

namespace rooms::server {
namespace {

Frame MakeFrame(const wire::ServerMessage& message) {
  return std::make_shared<const std::string>(EncodeFrame(message));
}

void FillPlayer(wire::Player& out, int actor, const std::string& nick) {
  out.set_actor(actor);
  out.set_nick_name(nick);
}

}  // namespace

Room::Room(ServerCore& core, std::string tag, RoomSettings settings)
    : core_(core),
      tag_(std::move(tag)),
      settings_(std::move(settings)),
      strand_(core.MakeExecutor()) {}

RoomListing Room::Listing() const {
  RoomListing listing;
  listing.name = settings_.name;
  listing.max_players = settings_.max_players;
  listing.player_count = static_cast<int>(members_.size());
  listing.open = settings_.open;
  listing.visible = settings_.visible;
  for (const auto& key : settings_.lobby_keys) {
    const auto it = settings_.properties.find(key);
    if (it != settings_.properties.end() && it->second.has_int_value()) {
      listing.published[key] = it->second.int_value();
    }
  }
  return listing;
}

void Room::PublishListing() {
  if (!dead_) core_.lobby().Update(tag_, Listing());
}

wire::RoomState Room::State() const {
  wire::RoomState state;
  state.set_name(settings_.name);
  state.set_max_players(settings_.max_players);
  state.set_open(settings_.open);
  state.set_visible(settings_.visible);
  *state.mutable_properties() = settings_.properties;
  for (const auto& key : settings_.lobby_keys) state.add_lobby_keys(key);
  for (const auto& member : members_) FillPlayer(*state.add_players(), member.actor, member.nick);
  state.set_master_actor(master_);
  return state;
}

Room::Member* Room::FindMember(int actor) {
  const auto it = std::find_if(members_.begin(), members_.end(),
                               [actor](const Member& m) { return m.actor == actor; });
  return it == members_.end() ? nullptr : &*it;
}

void Room::Broadcast(const Frame& frame, int except_actor) {
  for (const auto& member : members_) {
    if (member.actor != except_actor) member.session->Deliver(frame);
  }
}

void Room::SendError(const Member& member, wire::Operation operation, wire::ErrorCode code,
                     std::string message) {
  member.session->SendError(operation, code, std::move(message));
}

void Room::Join(std::shared_ptr<Session> session, std::string nick, wire::Operation operation) {
  asio::post(strand_,
             [self = shared_from_this(), session = std::move(session), nick = std::move(nick),
              operation]() mutable { self->DoJoin(session, std::move(nick), operation); });
}

void Room::DoJoin(const std::shared_ptr<Session>& session, std::string nick,
                  wire::Operation operation) {
  const auto refuse = [&](wire::ErrorCode code, std::string message) {
    session->JoinFailed(operation, code, std::move(message), settings_.name);
  };
  if (dead_) return refuse(wire::ERROR_ROOM_NOT_FOUND, "room '" + settings_.name + "' is gone");
  if (!settings_.open)
    return refuse(wire::ERROR_ROOM_CLOSED, "room '" + settings_.name + "' is closed");
  if (static_cast<int>(members_.size()) >= settings_.max_players) {
    return refuse(wire::ERROR_ROOM_FULL, "room '" + settings_.name + "' is full (" +
                                             std::to_string(members_.size()) + " of " +
                                             std::to_string(settings_.max_players) + ")");
  }
  const int actor = next_actor_++;
  if (master_ == 0) master_ = actor;
  members_.push_back(Member{actor, nick, session});

  PublishListing();
  // The session learns its room before the client can hear of it, so the client's next
  // request already finds the room.
  session->Joined(shared_from_this(), actor);
  wire::ServerMessage joined;
  *joined.mutable_room_joined()->mutable_room() = State();
  joined.mutable_room_joined()->set_actor(actor);
  session->Deliver(MakeFrame(joined));

  wire::ServerMessage entered;
  FillPlayer(*entered.mutable_player_entered()->mutable_player(), actor, nick);
  Broadcast(MakeFrame(entered), actor);
}

void Room::Leave(int actor, bool by_request) {
  asio::post(strand_,
             [self = shared_from_this(), actor, by_request] { self->DoLeave(actor, by_request); });
}

void Room::DoLeave(int actor, bool by_request) {
  const auto it = std::find_if(members_.begin(), members_.end(),
                               [actor](const Member& m) { return m.actor == actor; });
  if (it == members_.end()) return;
  Member leaver = std::move(*it);
  members_.erase(it);
  if (by_request) {
    wire::ServerMessage left;
    left.mutable_left_room();
    leaver.session->Deliver(MakeFrame(left));
    leaver.session->Left();
  }
  if (members_.empty()) {
    dead_ = true;
    core_.lobby().Withdraw(tag_, settings_.name);
    core_.RemoveRoom(tag_, settings_.name, this);
    return;
  }
  PublishListing();
  wire::ServerMessage player_left;
  FillPlayer(*player_left.mutable_player_left()->mutable_player(), leaver.actor, leaver.nick);
  Broadcast(MakeFrame(player_left));
  if (master_ == actor) {
    master_ = members_.front().actor;  // the lowest remaining actor
    wire::ServerMessage changed;
    changed.mutable_master_changed()->set_master_actor(master_);
    Broadcast(MakeFrame(changed));
  }
}

void Room::SetNickName(int actor, std::string nick) {
  asio::post(strand_, [self = shared_from_this(), actor, nick = std::move(nick)]() mutable {
    Member* member = self->FindMember(actor);
    if (!member) return;
    member->nick = std::move(nick);
    wire::ServerMessage changed;
    FillPlayer(*changed.mutable_player_changed()->mutable_player(), actor, member->nick);
    self->Broadcast(MakeFrame(changed));
  });
}

void Room::SetFlags(int actor, std::optional<bool> open, std::optional<bool> visible) {
  asio::post(strand_, [self = shared_from_this(), actor, open, visible] {
    if (!self->FindMember(actor)) return;
    if (open) self->settings_.open = *open;
    if (visible) self->settings_.visible = *visible;
    self->PublishListing();  // before anyone hears of it, so the lobby already agrees
    wire::ServerMessage changed;
    changed.mutable_room_flags_changed()->set_open(self->settings_.open);
    changed.mutable_room_flags_changed()->set_visible(self->settings_.visible);
    self->Broadcast(MakeFrame(changed));
  });
}

void Room::SetMaster(int actor, int new_master) {
  asio::post(strand_, [self = shared_from_this(), actor, new_master] {
    Member* requester = self->FindMember(actor);
    if (!requester) return;
    if (!self->FindMember(new_master)) {
      self->SendError(*requester, wire::OP_SET_MASTER, wire::ERROR_PLAYER_NOT_FOUND,
                      "no player with actor number " + std::to_string(new_master) + " in room '" +
                          self->settings_.name + "'");
      return;
    }
    if (self->master_ == new_master) return;
    self->master_ = new_master;
    wire::ServerMessage changed;
    changed.mutable_master_changed()->set_master_actor(new_master);
    self->Broadcast(MakeFrame(changed));
  });
}

void Room::Call(int actor, wire::Call call) {
  asio::post(strand_, [self = shared_from_this(), actor, call = std::move(call)]() mutable {
    self->DoCall(actor, call);
  });
}

void Room::DoCall(int actor, wire::Call& call) {
  if (!FindMember(actor)) return;  // left in the meantime
  wire::ServerMessage message;
  auto& delivered = *message.mutable_call();
  delivered.set_sender(actor);
  delivered.set_method(std::move(*call.mutable_method()));
  delivered.mutable_args()->Swap(call.mutable_args());
  const Frame frame = MakeFrame(message);
  std::uint64_t count = 0;
  if (call.target() == wire::TARGET_MASTER) {
    if (Member* master = FindMember(master_)) {
      master->session->Deliver(frame);
      count = 1;
    }
  } else {
    // The sender has already run its own copy of a call to all.
    for (const auto& member : members_) {
      if (member.actor == actor) continue;
      member.session->Deliver(frame);
      ++count;
    }
  }
  core_.stats().calls_delivered.fetch_add(count, std::memory_order_relaxed);
}

}  // namespace rooms::server
