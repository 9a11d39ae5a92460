/*
 * Keeps this node registered in the directory from a background thread. Start sends one heartbeat
 * on the caller's thread and then launches Run, which calls Tick at intervals until Stop wakes it.
 * A tick refreshes the heartbeat, republishes rooms if needed, gives back expired seats and reaps
 * dead nodes, in that order. If the directory fails midway, the rest of the tick is skipped and
 * the next one starts over with the heartbeat.
 */
#include "rooms/directory/node_keeper.h"

#include <spdlog/spdlog.h>

#include "rooms/directory/directory_scripts.h"
#include "rooms/directory/redis_lobby.h"
#include "rooms/server/lobby.h"

namespace rooms::directory {

using server::DirectoryUnavailable;

NodeKeeper::NodeKeeper(RedisPool& pool, const DirectorySettings& settings,
                       std::function<bool()> needs_resync, std::function<void()> resync)
    : pool_(pool),
      settings_(settings),
      needs_resync_(std::move(needs_resync)),
      resync_(std::move(resync)) {}

NodeKeeper::~NodeKeeper() {
  Stop();
}

// The address is stored before the thread exists, so the thread can read it without a lock. If the
// first heartbeat throws, no thread is started.
void NodeKeeper::Start(const std::string& public_address) {
  address_ = public_address;
  Heartbeat();
  thread_ = std::thread([this] { Run(); });
}

// May be called again, as the destructor does: a joined thread is no longer joinable. The join
// waits for a tick in progress.
void NodeKeeper::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void NodeKeeper::Run() {
  // A time to live of 15 s gives a wait of 5 s between ticks.
  const auto interval = settings_.heartbeat_ttl / 3;
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, interval, [this] { return stopping_; })) {
    // Unlocked during the tick, so Stop() can set its flag while Redis calls are running.
    lock.unlock();
    Tick();
    lock.lock();
  }
}

void NodeKeeper::Tick() {
  try {
    const bool was_alive = Heartbeat();
    if (!reachable_)
      spdlog::info("room directory at {} reachable again", pool_.address().ToString());
    reachable_ = true;
    if (!was_alive) {
      spdlog::warn("this node's heartbeat had expired in the directory; listing its rooms again");
    }
    // An expired heartbeat means another node may have reaped this one, removing its rooms and
    // names.
    if (!was_alive || needs_resync_()) resync_();
    const auto given =
        pool_.Eval(scripts::GiveBack(), {settings_.key_prefix, settings_.node_id}).AsInteger();
    if (given > 0) spdlog::debug("gave back {} seat(s) whose joiners did not come", given);
    Reap();
  } catch (const DirectoryUnavailable& error) {
    // Rooms in play go on (calls never touch the directory); room changes through it fail
    // with a clear error until it answers again.
    if (reachable_)
      spdlog::warn("{}; rooms in play go on, joins and creates fail meanwhile", error.what());
    reachable_ = false;
  }
}

bool NodeKeeper::Heartbeat() {
  const auto reply =
      pool_.Eval(scripts::Heartbeat(), {settings_.key_prefix, settings_.node_id, address_,
                                        std::to_string(settings_.heartbeat_ttl.count())});
  return reply.AsInteger() == 1;
}

void NodeKeeper::Reap() {
  // If the reaping throws, the lock is not released here but runs out after one heartbeat
  // lifetime.
  const std::string lock = settings_.key_prefix + "reaper";
  const auto taken = pool_.Command({"SET", lock, settings_.node_id, "NX", "PX",
                                    std::to_string(settings_.heartbeat_ttl.count())});
  if (taken.nil()) return;  // another node reaps now
  const auto reaped = pool_.Eval(scripts::Reap(), {settings_.key_prefix, ""});
  pool_.Eval(scripts::ReleaseLock(), {settings_.key_prefix, lock, settings_.node_id});
  if (reaped.elements.size() == 2 && reaped.elements[0].AsInteger() > 0) {
    spdlog::info("reaped {} node(s) whose heartbeat expired, with {} room(s)",
                 reaped.elements[0].AsInteger(), reaped.elements[1].AsInteger());
  }
}

}  // namespace rooms::directory
