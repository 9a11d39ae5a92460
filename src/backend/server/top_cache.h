#pragma once
// The tops of boards as recently answered, for a short while: the top 100 is what every player
// opens, and one answer serves them all. The answer is kept as the JSON text sent, so a hit
// costs no encoding (encoding 100 entries is most of an uncached read's time). Other nodes'
// submissions show once an entry expires, this node's at once (a submission drops its board's
// entries); an entry made before a week's reset is not served after it. Thread-safe.
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

namespace backend::server {

// Which answer: the board asked for, how many entries, and the board current when it was made.
struct TopKey {
  std::string statistic;
  std::int64_t version = 0;
  std::int64_t count = 0;
  std::int64_t current_version = 0;
  std::int64_t resets_at = 0;

  auto Tie() const { return std::tie(statistic, version, count, current_version, resets_at); }
  bool operator<(const TopKey& other) const { return Tie() < other.Tie(); }
};

class TopCache {
 public:
  explicit TopCache(std::chrono::milliseconds lifetime) : lifetime_(lifetime) {}

  std::optional<std::string> Find(const TopKey& key) {
    if (lifetime_.count() <= 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    if (found == entries_.end() || Clock::now() >= found->second.expires) return std::nullopt;
    return found->second.json;
  }

  void Keep(const TopKey& key, std::string json) {
    if (lifetime_.count() <= 0) return;
    std::lock_guard lock(mutex_);
    // Entries of past weeks' keys would otherwise stay for good.
    std::erase_if(entries_,
                  [now = Clock::now()](const auto& e) { return now >= e.second.expires; });
    entries_[key] = {std::move(json), Clock::now() + lifetime_};
  }

  void Forget(const std::string& statistic) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& entry) { return entry.first.statistic == statistic; });
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    std::string json;
    Clock::time_point expires;
  };
  std::chrono::milliseconds lifetime_;
  std::mutex mutex_;
  std::map<TopKey, Entry> entries_;
};

}  // namespace backend::server
