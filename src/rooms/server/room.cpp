/*
 * Runs one room: its members in joining order, its settings and its master. A change is made to
 * the room's own state first, then passed to the lobby when it affects the listing, and then sent
 * to members as frames through Participant::Deliver. Join hands out the actor numbers by which the
 * other calls recognise a member; calls from an unknown actor change nothing. When the last member
 * leaves, the room is dead for good: it is withdrawn from the lobby and refuses later joins.
 */
#include "rooms/server/room.h"

#include <algorithm>

namespace rooms::server {
namespace {

// The encoded bytes are shared and immutable, so a broadcast encodes once however many members
// receive it.
Frame MakeFrame(const wire::ServerMessage& message) {
  return std::make_shared<const std::string>(EncodeFrame(message));
}

void FillPlayer(wire::Player& out, int actor, const std::string& nick) {
  out.set_actor(actor);
  out.set_nick_name(nick);
}

}  // namespace

Room::Room(Lobby& lobby, std::string tag, RoomSettings settings,
           std::function<void(const Room&)> on_empty)
    : lobby_(lobby),
      tag_(std::move(tag)),
      settings_(std::move(settings)),
      on_empty_(std::move(on_empty)) {}

RoomListing Room::Listing() const {
  RoomListing listing;
  listing.name = settings_.name;
  listing.max_players = settings_.max_players;
  listing.player_count = static_cast<int>(members_.size());
  listing.open = settings_.open;
  listing.visible = settings_.visible;
  for (const auto& key : settings_.lobby_keys) {
    const auto it = settings_.properties.find(key);
    // A lobby key whose property is missing or not an integer is left out, so a filter that
    // expects that key will not match this room.
    if (it != settings_.properties.end() && it->second.has_int_value()) {
      listing.published[key] = it->second.int_value();
    }
  }
  return listing;
}

void Room::PublishListing() {
  // After the withdrawal another room may publish the same name; an update from this one would
  // overwrite its listing.
  if (!dead_) lobby_.Update(tag_, Listing());
}

// The full snapshot for a newcomer: unlike Listing(), it carries properties of every type.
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
  // Deliver must not add or remove members, since the loop is walking members_.
  for (const auto& member : members_) {
    if (member.actor != except_actor) member.participant->Deliver(frame);
  }
}

JoinResult Room::Join(std::shared_ptr<Participant> participant, const std::string& nick,
                      const std::string& claim) {
  const auto refuse = [](wire::ErrorCode code, std::string message) {
    return JoinResult{0, code, std::move(message)};
  };
  if (dead_) return refuse(wire::ERROR_ROOM_NOT_FOUND, "room '" + settings_.name + "' is gone");
  if (!settings_.open)
    return refuse(wire::ERROR_ROOM_CLOSED, "room '" + settings_.name + "' is closed");
  // With a maximum of 4, the fourth joiner sees 3 members and gets in; the fifth sees 4 and is
  // refused.
  if (static_cast<int>(members_.size()) >= settings_.max_players) {
    return refuse(wire::ERROR_ROOM_FULL, "room '" + settings_.name + "' is full (" +
                                             std::to_string(members_.size()) + " of " +
                                             std::to_string(settings_.max_players) + ")");
  }
  // Numbers only rise and are not reused after a leave, so members_ stays sorted by actor; Leave
  // relies on that to choose a master.
  const int actor = next_actor_++;
  if (master_ == 0) master_ = actor;
  // Added before the listing and the state are built, so both already count the newcomer.
  members_.push_back(Member{actor, nick, participant});
  if (claim.empty()) {
    PublishListing();
  } else {
    lobby_.UpdateSeated(tag_, Listing(), claim);
  }

  wire::ServerMessage joined;
  *joined.mutable_room_joined()->mutable_room() = State();
  joined.mutable_room_joined()->set_actor(actor);
  // The newcomer gets the state, itself included, before the others hear of it, and is left out of
  // that broadcast.
  participant->Deliver(MakeFrame(joined));

  wire::ServerMessage entered;
  FillPlayer(*entered.mutable_player_entered()->mutable_player(), actor, nick);
  Broadcast(MakeFrame(entered), actor);
  return JoinResult{actor, wire::ERROR_NONE, {}};
}

void Room::Leave(int actor, bool by_request) {
  const auto it = std::find_if(members_.begin(), members_.end(),
                               [actor](const Member& m) { return m.actor == actor; });
  if (it == members_.end()) return;
  // Moved out before the erase, because the participant and the nick are still needed for the
  // messages below.
  Member leaver = std::move(*it);
  members_.erase(it);
  if (by_request) {
    wire::ServerMessage left;
    left.mutable_left_room();
    leaver.participant->Deliver(MakeFrame(left));
  }
  if (members_.empty()) {
    // Set before the callback, so a join attempted from there is refused. Nothing of the room is
    // touched once on_empty_ returns.
    dead_ = true;
    lobby_.Withdraw(tag_, settings_.name);
    if (on_empty_) on_empty_(*this);
    return;
  }
  PublishListing();
  wire::ServerMessage player_left;
  FillPlayer(*player_left.mutable_player_left()->mutable_player(), leaver.actor, leaver.nick);
  Broadcast(MakeFrame(player_left));
  // Members hear of the departure first, then of the new master. If 1 leads 1, 3 and 4 and leaves,
  // 3 takes over.
  if (master_ == actor) {
    master_ = members_.front().actor;  // the lowest remaining actor
    wire::ServerMessage changed;
    changed.mutable_master_changed()->set_master_actor(master_);
    Broadcast(MakeFrame(changed));
  }
}

void Room::SetNickName(int actor, const std::string& nick) {
  Member* member = FindMember(actor);
  if (!member) return;
  member->nick = nick;
  wire::ServerMessage changed;
  FillPlayer(*changed.mutable_player_changed()->mutable_player(), actor, nick);
  Broadcast(MakeFrame(changed));
}

void Room::SetFlags(int actor, std::optional<bool> open, std::optional<bool> visible) {
  if (!FindMember(actor)) return;
  // An absent flag keeps its value, but the message always carries both.
  if (open) settings_.open = *open;
  if (visible) settings_.visible = *visible;
  PublishListing();  // before anyone hears of it, so the lobby already agrees
  wire::ServerMessage changed;
  changed.mutable_room_flags_changed()->set_open(settings_.open);
  changed.mutable_room_flags_changed()->set_visible(settings_.visible);
  Broadcast(MakeFrame(changed));
}

std::string Room::SetMaster(int actor, int new_master) {
  // An unknown caller gets the same empty string as a success; only an unknown new master yields
  // an error text.
  if (!FindMember(actor)) return {};
  if (!FindMember(new_master)) {
    return "no player with actor number " + std::to_string(new_master) + " in room '" +
           settings_.name + "'";
  }
  if (master_ == new_master) return {};
  master_ = new_master;
  wire::ServerMessage changed;
  changed.mutable_master_changed()->set_master_actor(new_master);
  Broadcast(MakeFrame(changed));
  return {};
}

// Returns how many members the call was delivered to. The method and arguments are moved out of
// `call`, so the caller must not rely on them afterwards.
std::size_t Room::Call(int actor, wire::Call& call) {
  if (!FindMember(actor)) return 0;
  wire::ServerMessage message;
  auto& delivered = *message.mutable_call();
  delivered.set_sender(actor);
  delivered.set_method(std::move(*call.mutable_method()));
  delivered.mutable_args()->Swap(call.mutable_args());
  const Frame frame = MakeFrame(message);
  // The master gets the frame even when it is the sender itself, unlike in the loop below, where a
  // sender among 3 members reaches 2.
  if (call.target() == wire::TARGET_MASTER) {
    Member* master = FindMember(master_);
    if (!master) return 0;
    master->participant->Deliver(frame);
    return 1;
  }
  // The sender has already run its own copy of a call to all.
  std::size_t count = 0;
  for (const auto& member : members_) {
    if (member.actor == actor) continue;
    member.participant->Deliver(frame);
    ++count;
  }
  return count;
}

}  // namespace rooms::server
