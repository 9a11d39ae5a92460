#pragma once
// The service's clock: this machine's, set by the database's. Every process over one database
// then tells the time by the same clock, to within a round trip to it, and they agree on when a
// week's board ends, when a ticket expires and which period a scheduled job is in, even where
// their machines' clocks do not.

#include <atomic>
#include <cstdint>

#include "backend/storage/storage.h"

namespace backend::server {

class DatabaseClock {
 public:
  // For tests: `offset_seconds` moves the service's clock itself; `machine_skew_seconds`
  // pretends this machine's clock is off (the database's puts it right).
  explicit DatabaseClock(storage::Storage& storage, std::int64_t offset_seconds = 0,
                         std::int64_t machine_skew_seconds = 0);

  // Measures this machine's clock against the database's, taking the database's reading as
  // made halfway through the round trip; returns the correction now applied, in milliseconds.
  // Throws as the storage does, keeping the correction it had.
  std::int64_t Synchronise();
  // Unix seconds.
  std::int64_t Now() const;

 private:
  std::int64_t MachineMilliseconds() const;

  storage::Storage& storage_;
  std::int64_t offset_ms_;
  std::int64_t skew_ms_;
  std::atomic<std::int64_t> correction_ms_{0};
};

}  // namespace backend::server
