#pragma once
// Counters for the periodic stats line; bumped from every service thread.

#include <atomic>
#include <cstdint>
#include <string>

namespace backend::server {

struct StatsSnapshot {
  std::uint64_t requests = 0;
  std::uint64_t client_errors = 0;  // 4xx
  std::uint64_t server_errors = 0;  // 5xx
  std::uint64_t rate_limited = 0;
  std::uint64_t logins = 0;
  std::uint64_t accounts_created = 0;
  std::uint64_t writes = 0;  // player data, account, currency, events
};

class Stats {
 public:
  std::atomic<std::uint64_t> requests{0};
  std::atomic<std::uint64_t> client_errors{0};
  std::atomic<std::uint64_t> server_errors{0};
  std::atomic<std::uint64_t> rate_limited{0};
  std::atomic<std::uint64_t> logins{0};
  std::atomic<std::uint64_t> accounts_created{0};
  std::atomic<std::uint64_t> writes{0};

  StatsSnapshot Snapshot() const;
};

// "requests/s=... 4xx=... ..." between two snapshots `seconds` apart.
std::string StatsLine(const StatsSnapshot& before, const StatsSnapshot& now, double seconds);

}  // namespace backend::server
