/*
 * Runs one background thread that wakes every second to resynchronise the clock, clean up sessions
 * and log statistics. The constructor starts the thread and Stop() ends it through a flag guarded
 * by the mutex. The references it holds must outlive the thread.
 */
#include "housekeeper.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>

namespace backend::app {

Housekeeper::Housekeeper(const server::Stats& stats, storage::Storage& storage,
                         server::PeriodicJob& cleanup, server::DatabaseClock& clock,
                         int stats_interval_seconds)
    : stats_(stats),
      storage_(storage),
      cleanup_(cleanup),
      clock_(clock),
      stats_interval_(stats_interval_seconds) {
  // Started in the body, when all the members Run() uses are initialised.
  thread_ = std::thread([this] { Run(); });
}

void Housekeeper::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the change cannot fall between Run()'s test of the flag and its
    // going to sleep, where the wake-up would be lost.
    stopping_ = true;
  }
  wake_.notify_all();
  // The test lets the destructor call Stop() again after an explicit call.
  if (thread_.joinable()) thread_.join();
}

void Housekeeper::Run() {
  using SteadyClock = std::chrono::steady_clock;
  auto last = stats_.Snapshot();
  auto last_line = SteadyClock::now();
  std::int64_t expired = 0;
  int ticks = 0;
  std::unique_lock lock(mutex_);
  // False means the second passed without a stop. The lock is held while the body works, so Stop()
  // waits for a tick in progress.
  while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) {
    if (++ticks % kClockTicks == 0) SynchroniseClock();
    expired += CleanUp();
    const auto elapsed = std::chrono::duration<double>(SteadyClock::now() - last_line).count();
    // Deletions add up in `expired` over many ticks until a line reports them.
    if (stats_interval_ > 0 && elapsed >= stats_interval_) {
      const auto now = stats_.Snapshot();
      spdlog::info("{} expired_sessions_deleted={}", server::StatsLine(last, now, elapsed),
                   expired);
      last = now;
      last_line = SteadyClock::now();
      expired = 0;
    }
  }
}

std::int64_t Housekeeper::CleanUp() {
  try {
    const auto now = clock_.Now();
    // Empty when there is nothing for this process to do now.
    const auto period = cleanup_.ClaimIfDue(now);
    if (!period) return 0;
    // A session stays one interval past its expiry, so that its client hears "ticket_expired"
    // rather than that its ticket is unknown.
    const auto deleted = storage_.DeleteExpiredSessions(now - cleanup_.interval_seconds());
    spdlog::info("{}: period {} run here, {} expired sessions deleted", cleanup_.name(), *period,
                 deleted);
    return deleted;
  } catch (const std::exception& error) {
    // Caught here because an exception leaving the thread would end the process; the loop goes on.
    spdlog::warn("cannot delete expired sessions: {}", error.what());
    return 0;
  }
}

void Housekeeper::SynchroniseClock() {
  try {
    clock_.Synchronise();
  } catch (const std::exception& error) {
    spdlog::warn("cannot read the database's clock (keeping the last correction): {}",
                 error.what());
  }
}

std::string NodeName(int port) {
  char host[256] = {};
  // The last byte is never handed to gethostname, so a cut-off name still ends in a zero.
  if (gethostname(host, sizeof host - 1) != 0) std::snprintf(host, sizeof host, "unknown");
  return std::string(host) + ":" + std::to_string(port);
}

}  // namespace backend::app
