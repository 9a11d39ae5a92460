#pragma once
// The service's timer thread: every second, the stats line when its interval is up, the
// clean-up of expired sessions when a new period of it begins and this process claims it (one
// process of those over the database does each period's), and now and then the clock set by
// the database's again, until stopped.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "backend/server/database_clock.h"
#include "backend/server/periodic_job.h"
#include "backend/server/stats.h"
#include "backend/storage/storage.h"

namespace backend::app {

class Housekeeper {
 public:
  Housekeeper(const server::Stats& stats, storage::Storage& storage, server::PeriodicJob& cleanup,
              server::DatabaseClock& clock, int stats_interval_seconds);
  ~Housekeeper() { Stop(); }
  Housekeeper(const Housekeeper&) = delete;
  Housekeeper& operator=(const Housekeeper&) = delete;

  void Stop();

 private:
  // Seconds between settings of the clock.
  static constexpr int kClockTicks = 30;

  void Run();
  // Deletes the expired sessions when this period's clean-up is this process's; how many.
  std::int64_t CleanUp();
  void SynchroniseClock();

  const server::Stats& stats_;
  storage::Storage& storage_;
  server::PeriodicJob& cleanup_;
  server::DatabaseClock& clock_;
  int stats_interval_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

// "host:port", naming this process in the records of the jobs it ran.
std::string NodeName(int port);

}  // namespace backend::app
