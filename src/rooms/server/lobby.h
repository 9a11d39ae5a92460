#pragma once
// The directory of rooms that matchmaking searches. It is an interface so that a directory
// shared by several bluff-rooms nodes can replace the in-memory one; the rest of the server
// only publishes listings and asks for matches.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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

// Every method is safe to call from any thread. Version tags partition the directory: a room
// is only ever seen by clients that connected with the same tag.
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
  // Visible rooms, oldest first, at most `limit`.
  virtual std::vector<RoomListing> List(std::string_view tag, std::size_t limit) = 0;
  virtual std::size_t RoomCount() = 0;
};

std::unique_ptr<Lobby> MakeInMemoryLobby();

}  // namespace rooms::server
