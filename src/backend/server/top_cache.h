#pragma once
// The tops of boards as recently read, for a short while: the top 100 is what every player
// opens, and one answer serves them all. Other nodes' submissions show once an entry expires,
// this node's at once (a submission drops its board's entries). Thread-safe.
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include "backend/api/social_types.h"

namespace backend::server {

class TopCache {
 public:
  explicit TopCache(std::chrono::milliseconds lifetime) : lifetime_(lifetime) {}

  std::optional<api::LeaderboardResponse> Find(const std::string& statistic, std::int64_t version,
                                               std::int64_t count) {
    if (lifetime_.count() <= 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    const auto found = entries_.find({statistic, version, count});
    if (found == entries_.end() || Clock::now() >= found->second.expires) return std::nullopt;
    return found->second.answer;
  }

  void Keep(const api::LeaderboardResponse& answer, std::int64_t count) {
    if (lifetime_.count() <= 0) return;
    std::lock_guard lock(mutex_);
    entries_[{answer.statistic, answer.version, count}] = {answer, Clock::now() + lifetime_};
  }

  void Forget(const std::string& statistic) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_,
                  [&](const auto& entry) { return std::get<0>(entry.first) == statistic; });
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    api::LeaderboardResponse answer;
    Clock::time_point expires;
  };
  std::chrono::milliseconds lifetime_;
  std::mutex mutex_;
  std::map<std::tuple<std::string, std::int64_t, std::int64_t>, Entry> entries_;
};

}  // namespace backend::server
