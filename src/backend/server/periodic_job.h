#pragma once
// A job that every service process keeps a timer for but that runs once per period however
// many processes share the database: each period's run is claimed with a row of its own
// (job_runs), and only the process whose claim went in does the work. A process that finds
// the period claimed skips it, so the work happens once even when clocks differ a little.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backend/storage/storage.h"

namespace backend::server {

class PeriodicJob {
 public:
  // `name` should say the interval too ("delete-expired-sessions/60"): processes started with
  // another interval count their periods differently and claim under another name.
  PeriodicJob(storage::Storage& storage, std::string name, std::int64_t interval_seconds,
              std::string node);

  // The number of the period `now` falls in, when it is new to this process and this process
  // claimed its run: the caller then does the work. Nothing otherwise.
  std::optional<std::int64_t> ClaimIfDue(std::int64_t now);

  const std::string& name() const { return name_; }
  std::int64_t interval_seconds() const { return interval_; }

 private:
  // Rows of runs older than this many periods are deleted.
  static constexpr std::int64_t kKeptPeriods = 1000;

  storage::Storage& storage_;
  std::string name_;
  std::int64_t interval_;
  std::string node_;
  std::optional<std::int64_t> last_period_;
};

}  // namespace backend::server
