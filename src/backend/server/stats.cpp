/*
 * Copies the live counters into a plain snapshot and formats the change between two snapshots as
 * one line of text.
 */
#include "backend/server/stats.h"

#include <spdlog/fmt/fmt.h>

namespace backend::server {

// Each counter is loaded on its own, so under load the values may be from slightly different
// moments.
StatsSnapshot Stats::Snapshot() const {
  return {requests.load(), client_errors.load(),    server_errors.load(), rate_limited.load(),
          logins.load(),   accounts_created.load(), writes.load()};
}

std::string StatsLine(const StatsSnapshot& before, const StatsSnapshot& now, double seconds) {
  // Going from 100 to 350 in 10 seconds gives 25; an interval of zero or less gives 0 instead of
  // dividing.
  const auto rate = [seconds](std::uint64_t a, std::uint64_t b) {
    return seconds > 0 ? static_cast<double>(b - a) / seconds : 0.0;
  };
  return fmt::format(
      "stats: requests/s={:.0f} logins/s={:.0f} writes/s={:.0f} new_accounts={} 4xx={} 5xx={} "
      "rate_limited={} requests={}",
      rate(before.requests, now.requests), rate(before.logins, now.logins),
      rate(before.writes, now.writes), now.accounts_created - before.accounts_created,
      now.client_errors - before.client_errors, now.server_errors - before.server_errors,
      now.rate_limited - before.rate_limited, now.requests);
}

}  // namespace backend::server
