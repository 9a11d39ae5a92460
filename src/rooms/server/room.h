#pragma once
// One room: its players in join order, the master client and the delivery of calls. A room is
// used from one thread only (the server runs each room wholly on one of its threads), so it
// takes no lock; it talks to its members only through Participant and to the lobby through
// Lobby, which lets its rules be tested without sockets or threads.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rooms/net/frame_socket.h"
#include "rooms/server/lobby.h"
#include "rooms/server/participant.h"
#include "rooms/wire/rooms.pb.h"

namespace rooms::server {

struct RoomSettings {
  std::string name;
  int max_players = 0;
  bool open = true;
  bool visible = true;
  google::protobuf::Map<std::string, wire::Value> properties;
  std::vector<std::string> lobby_keys;
};

// The outcome of a join: the actor number given, or why the room refused.
struct JoinResult {
  int actor = 0;
  wire::ErrorCode code = wire::ERROR_NONE;
  std::string message;
  bool joined() const { return actor > 0; }
};

class Room {
 public:
  // `on_empty` runs once, when the last player has gone; the room is withdrawn from the lobby
  // by then and refuses every later join.
  Room(Lobby& lobby, std::string tag, RoomSettings settings,
       std::function<void(const Room&)> on_empty);

  const std::string& name() const { return settings_.name; }
  // What the lobby lists and matches.
  RoomListing Listing() const;

  // Adds the player, tells it the room's state and the others that it entered. `claim`: the
  // seat the directory counted for this player, which the new listing takes over.
  JoinResult Join(std::shared_ptr<Participant> participant, const std::string& nick,
                  const std::string& claim = {});
  // `by_request`: the player asked to leave and is told so; otherwise it is gone.
  void Leave(int actor, bool by_request);
  void SetNickName(int actor, const std::string& nick);
  void SetFlags(int actor, std::optional<bool> open, std::optional<bool> visible);
  // Empty when done (or nothing to do); else why not.
  std::string SetMaster(int actor, int new_master);
  // Relays a call of `actor`; the number of members it was delivered to.
  std::size_t Call(int actor, wire::Call& call);

 private:
  struct Member {
    int actor = 0;
    std::string nick;
    std::shared_ptr<Participant> participant;
  };

  Member* FindMember(int actor);
  void Broadcast(const Frame& frame, int except_actor = 0);
  void PublishListing();
  wire::RoomState State() const;

  Lobby& lobby_;
  const std::string tag_;
  RoomSettings settings_;
  std::function<void(const Room&)> on_empty_;
  std::vector<Member> members_;  // join order, so also rising actor numbers
  int next_actor_ = 1;
  int master_ = 0;
  bool dead_ = false;  // emptied and withdrawn; late joiners are told it is gone
};

}  // namespace rooms::server
