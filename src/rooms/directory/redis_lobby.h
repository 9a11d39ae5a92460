#pragma once
// The room directory that several bluff-rooms nodes share, in Redis: the Lobby interface for
// a node of a cluster. Rooms stay wholly on the node that hosts them; the directory only knows
// where each is, its size, flags and published properties, and counts the seats of joiners on
// their way to another node. Calls are synchronous with a short time-out (a loopback round
// trip is a fraction of a millisecond, and they come only with room changes, never with calls).

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "rooms/directory/redis_client.h"
#include "rooms/server/lobby.h"

namespace rooms::directory {

class NodeKeeper;

struct DirectorySettings {
  RedisAddress redis;
  std::string key_prefix = "bluff:";
  std::string node_id;
  // The heartbeat key's time to live; it is refreshed every third of it. A node whose key
  // expires is dead: its rooms leave the directory.
  std::chrono::milliseconds heartbeat_ttl{3000};
  // How long a seat counted for a joiner sent to another node waits for it.
  std::chrono::milliseconds claim_ttl{10000};
  // How long other random joins wait for a client that was told to open a room for them.
  std::chrono::milliseconds opening_ttl{5000};
  std::chrono::milliseconds command_timeout{500};
};

class RedisLobby final : public server::Lobby {
 public:
  // Connects and checks that no live node at another address has this id. Throws
  // server::DirectoryUnavailable when Redis cannot be reached, std::runtime_error when the id
  // is taken.
  explicit RedisLobby(DirectorySettings settings);
  ~RedisLobby() override;

  // Registers the node at `public_address` (host:port) and starts its heartbeat, the
  // give-back of unclaimed seats and the reaper.
  void Start(const std::string& public_address);
  // Stops the heartbeat and takes the node and whatever rooms it still lists out of the
  // directory (a clean shutdown; a crashed node is reaped by the others).
  void Stop();

  bool Publish(std::string_view tag, const server::RoomListing& listing) override;
  void Update(std::string_view tag, const server::RoomListing& listing) override;
  void UpdateSeated(std::string_view tag, const server::RoomListing& listing,
                    std::string_view claim) override;
  void Withdraw(std::string_view tag, std::string_view name) override;
  std::optional<std::string> FindRandom(std::string_view tag,
                                        const server::RandomJoinFilter& filter,
                                        const std::vector<std::string>& exclude) override;
  server::RandomMatch MatchRandom(std::string_view tag, const server::RandomJoinFilter& filter,
                                  const std::vector<std::string>& exclude,
                                  std::string_view requester) override;
  void ReleaseClaim(std::string_view tag, std::string_view name, std::string_view claim) override;
  std::optional<server::NodeRef> Locate(std::string_view tag, std::string_view name) override;
  std::vector<server::RoomListing> List(std::string_view tag, std::size_t limit) override;
  std::size_t RoomCount() override;

 private:
  using RoomKey = std::pair<std::string, std::string>;  // tag, name

  bool PublishListing(std::string_view tag, const server::RoomListing& listing, bool republish);
  bool UpdateListing(std::string_view tag, const server::RoomListing& listing,
                     std::string_view claim = {});
  // Puts the directory right about this node's rooms after it could not be reached (or
  // expired this node meanwhile): every local listing again, and the withdrawals it missed.
  void Resync();
  // A failed write: remembered for Resync, and logged once per outage.
  void WriteFailed(const server::DirectoryUnavailable& error);

  const DirectorySettings settings_;
  RedisPool pool_;
  std::mutex local_mutex_;
  std::map<RoomKey, server::RoomListing> local_;  // what this node has published
  std::set<RoomKey> unwithdrawn_;                 // withdrawals the directory missed
  std::atomic<bool> needs_resync_{false};
  std::unique_ptr<NodeKeeper> keeper_;
};

}  // namespace rooms::directory
