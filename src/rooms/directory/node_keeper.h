#pragma once
// The node's side of its life in the directory, on a thread of its own: the heartbeat key
// (refreshed every third of its time to live), the give-back of seats counted for joiners who
// did not come, and the reaper, which one node at a time (a lock with an expiry) runs to take
// the rooms of nodes whose heartbeat expired out of the directory and free their names.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "rooms/directory/redis_client.h"

namespace rooms::directory {

struct DirectorySettings;

class NodeKeeper {
 public:
  // `resync` runs on the keeper's thread when the directory lost this node (Redis came back
  // empty, or the heartbeat expired) or a write failed meanwhile.
  NodeKeeper(RedisPool& pool, const DirectorySettings& settings, std::function<bool()> needs_resync,
             std::function<void()> resync);
  ~NodeKeeper();

  // The first heartbeat is sent before this returns (it throws when it cannot be).
  void Start(const std::string& public_address);
  void Stop();

 private:
  void Run();
  void Tick();
  bool Heartbeat();  // true when the node was still alive in the directory
  void Reap();

  RedisPool& pool_;
  const DirectorySettings& settings_;
  std::function<bool()> needs_resync_;
  std::function<void()> resync_;
  std::string address_;
  bool reachable_ = true;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace rooms::directory
