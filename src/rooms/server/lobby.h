#pragma once
// The directory of rooms that matchmaking searches. It is an interface so that a directory
// shared by several bluff-rooms nodes can replace the in-memory one; the rest of the server
// only publishes listings and asks for matches.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rooms::server {

// What the lobby knows of a room: enough to list it and to match a random join.
struct RoomListing {
  std::string name;
  int max_players = 0;
  int player_count = 0;
  bool open = true;
  bool visible = true;
  std::map<std::string, std::int32_t> published;  // the integer properties listed as lobby keys
};

struct RandomJoinFilter {
  std::map<std::string, std::int32_t> expected;  // every key must be published with this value
  int max_players = 0;                           // 0: any maximum
};

// A listing fits when it is open, visible, not full and passes the filter.
bool Matches(const RoomListing& room, const RandomJoinFilter& filter);

// A bluff-rooms node as the directory names it. An empty id is this node (the in-memory lobby
// knows no other).
struct NodeRef {
  std::string id;
  std::string address;  // host:port where clients reach it
};

// The answer to a random join.
struct RandomMatch {
  enum class Kind {
    kRoom,  // `room` on `node`, with a seat counted for the joiner under `claim`
    kNone,  // nothing fits; create the room on `node` (empty id: here)
    kWait,  // nothing fits and another client is opening a room for this filter: ask again
  };
  Kind kind = Kind::kNone;
  std::string room;
  NodeRef node;
  std::string claim;
};

// The shared directory did not answer; the request fails with this message.
class DirectoryUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every method is safe to call from any thread. Version tags partition the directory: a room
// is only ever seen by clients that connected with the same tag. A directory shared by several
// nodes may throw DirectoryUnavailable from Publish, MatchRandom, Locate and List; Update and
// Withdraw never throw (it puts the listing right once it is reachable again).
class Lobby {
 public:
  virtual ~Lobby() = default;

  // Claims the listing's name; false when a room of that name already exists under the tag.
  virtual bool Publish(std::string_view tag, const RoomListing& listing) = 0;
  // Replaces the listing of a published room (player count, flags).
  virtual void Update(std::string_view tag, const RoomListing& listing) = 0;
  virtual void Withdraw(std::string_view tag, std::string_view name) = 0;

  // The room that has waited longest among those that fit, skipping `exclude`.
  virtual std::optional<std::string> FindRandom(std::string_view tag,
                                                const RandomJoinFilter& filter,
                                                const std::vector<std::string>& exclude) = 0;
  // The random join as a whole: by default the longest-waiting room that fits, on this node.
  virtual RandomMatch MatchRandom(std::string_view tag, const RandomJoinFilter& filter,
                                  const std::vector<std::string>& exclude,
                                  std::string_view requester) {
    (void)requester;
    RandomMatch match;
    if (auto name = FindRandom(tag, filter, exclude)) {
      match.kind = RandomMatch::Kind::kRoom;
      match.room = std::move(*name);
    }
    return match;
  }
  // The listing of a room its joiner has just sat down in, and the seat MatchRandom counted
  // for it given up, as one change (so the seat is never counted twice, nor not at all).
  virtual void UpdateSeated(std::string_view tag, const RoomListing& listing,
                            std::string_view claim) {
    Update(tag, listing);
    ReleaseClaim(tag, listing.name, claim);
  }
  // Gives back a seat MatchRandom counted, once its joiner will not come.
  virtual void ReleaseClaim(std::string_view tag, std::string_view name, std::string_view claim) {
    (void)tag, (void)name, (void)claim;
  }
  // The node hosting a room of another node; nothing when there is none (or it is here).
  virtual std::optional<NodeRef> Locate(std::string_view tag, std::string_view name) {
    (void)tag, (void)name;
    return std::nullopt;
  }

  // Visible rooms, oldest first, at most `limit`.
  virtual std::vector<RoomListing> List(std::string_view tag, std::size_t limit) = 0;
  virtual std::size_t RoomCount() = 0;
};

std::unique_ptr<Lobby> MakeInMemoryLobby();

}  // namespace rooms::server
