/*
 * Tells the time as the machine's clock plus a correction measured against the database and a
 * fixed offset. Synchronise stores the correction in an atomic that Now reads.
 */
#include "backend/server/database_clock.h"

#include <chrono>

namespace backend::server {

DatabaseClock::DatabaseClock(storage::Storage& storage, std::int64_t offset_seconds,
                             std::int64_t machine_skew_seconds)
    : storage_(storage), offset_ms_(offset_seconds * 1000), skew_ms_(machine_skew_seconds * 1000) {}

std::int64_t DatabaseClock::MachineMilliseconds() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
             .count() +
         skew_ms_;
}

std::int64_t DatabaseClock::Synchronise() {
  const auto sent = MachineMilliseconds();
  const auto database = storage_.ClockMilliseconds();
  const auto received = MachineMilliseconds();
  // Sent at 1000, received at 1040, database 5020: the midpoint is 1020 and the correction 4000.
  // The skew is in both machine readings, so the correction cancels it.
  const auto correction = database - (sent + received) / 2;
  correction_ms_ = correction;
  return correction;
}

std::int64_t DatabaseClock::Now() const {
  const auto ms = MachineMilliseconds() + correction_ms_.load() + offset_ms_;
  // Whole seconds, rounded down also before 1970.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

}  // namespace backend::server
