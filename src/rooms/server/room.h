#pragma once
// One room: its players in join order, the master client and the delivery of calls. All of a
// room's state lives on its strand; the public methods post there and return at once, so
// everything a room sends leaves in the order the room decided it.

#include <asio.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rooms/net/frame_socket.h"
#include "rooms/server/lobby.h"
#include "rooms/wire/rooms.pb.h"

namespace rooms::server {

class ServerCore;
class Session;

struct RoomSettings {
  std::string name;
  int max_players = 0;
  bool open = true;
  bool visible = true;
  google::protobuf::Map<std::string, wire::Value> properties;
  std::vector<std::string> lobby_keys;
};

class Room : public std::enable_shared_from_this<Room> {
 public:
  Room(ServerCore& core, std::string tag, RoomSettings settings);

  const std::string& name() const { return settings_.name; }
  // The listing published when the room is created, before anyone is in it.
  RoomListing Listing() const;

  void Join(std::shared_ptr<Session> session, std::string nick, wire::Operation operation);
  // `by_request`: the player asked to leave and is told so; otherwise it is gone.
  void Leave(int actor, bool by_request);
  void SetNickName(int actor, std::string nick);
  void SetFlags(int actor, std::optional<bool> open, std::optional<bool> visible);
  void SetMaster(int actor, int new_master);
  void Call(int actor, wire::Call call);

 private:
  struct Member {
    int actor = 0;
    std::string nick;
    std::shared_ptr<Session> session;
  };

  // Strand only.
  void DoJoin(const std::shared_ptr<Session>& session, std::string nick, wire::Operation operation);
  void DoLeave(int actor, bool by_request);
  void DoCall(int actor, wire::Call& call);
  Member* FindMember(int actor);
  void Broadcast(const Frame& frame, int except_actor = 0);
  void SendError(const Member& member, wire::Operation operation, wire::ErrorCode code,
                 std::string message);
  void PublishListing();
  wire::RoomState State() const;

  ServerCore& core_;
  const std::string tag_;
  RoomSettings settings_;
  asio::any_io_executor strand_;  // a strand, or the io_context itself with one thread
  std::vector<Member> members_;   // join order, so also rising actor numbers
  int next_actor_ = 1;
  int master_ = 0;
  bool dead_ = false;  // emptied and withdrawn; late joiners are told it is gone
};

}  // namespace rooms::server
