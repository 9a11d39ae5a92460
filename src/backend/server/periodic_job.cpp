#include "backend/server/periodic_job.h"

#include <algorithm>

namespace backend::server {

PeriodicJob::PeriodicJob(storage::Storage& storage, std::string name, std::int64_t interval_seconds,
                         std::string node)
    : storage_(storage),
      name_(std::move(name)),
      interval_(std::max<std::int64_t>(interval_seconds, 1)),
      node_(std::move(node)) {}

std::optional<std::int64_t> PeriodicJob::ClaimIfDue(std::int64_t now) {
  const std::int64_t period = now / interval_;
  if (last_period_ && *last_period_ >= period) return std::nullopt;
  // A claim that failed (the database away) is tried again at the next tick.
  const bool claimed = storage_.ClaimJobRun({name_, period, node_, now, period - kKeptPeriods});
  last_period_ = period;
  return claimed ? std::optional(period) : std::nullopt;
}

}  // namespace backend::server
