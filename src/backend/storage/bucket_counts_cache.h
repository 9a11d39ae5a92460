#pragma once
// The players per value bucket of each board (statistic_buckets.h), as recently read, for a
// short while: a rank needs the players in every bucket above the player's own, a few thousand
// rows near the bottom of a large board, and one read serves every rank asked for until it
// expires. A submission on this node drops its board's counts at once; other nodes' show once
// the counts expire. Counts read while a submission was being applied are not kept, so a
// dropped board never comes back stale. Thread-safe.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend::storage {

class BucketCountsCache {
 public:
  // (bucket, players) rows of one board, in any order.
  using Counts = std::vector<std::pair<std::int64_t, std::int64_t>>;

  explicit BucketCountsCache(std::chrono::milliseconds lifetime) : lifetime_(lifetime) {}

  // What to hand Keep: the board's changes counted so far, read before the counts are.
  std::uint64_t Changes() {
    std::lock_guard lock(mutex_);
    return changes_;
  }

  // The players in buckets above `bucket`; nothing when the board's counts are not at hand.
  std::optional<std::int64_t> PlayersAbove(std::string_view statistic, std::int64_t version,
                                           std::int64_t bucket) {
    if (lifetime_.count() <= 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    const auto found = boards_.find({std::string(statistic), version});
    if (found == boards_.end() || Clock::now() >= found->second.expires) return std::nullopt;
    return Above(found->second.from_up, bucket);
  }

  // Keeps the counts read, unless a board changed since `changes` was taken; answers the
  // players above `bucket` from them either way.
  std::int64_t Keep(std::string_view statistic, std::int64_t version, Counts counts,
                    std::uint64_t changes, std::int64_t bucket) {
    std::sort(counts.begin(), counts.end());
    // Each bucket's players from it up: its own and those of every later bucket.
    std::int64_t sum = 0;
    for (auto it = counts.rbegin(); it != counts.rend(); ++it) {
      sum += it->second;
      it->second = sum;
    }
    const auto above = Above(counts, bucket);
    if (lifetime_.count() <= 0) return above;
    std::lock_guard lock(mutex_);
    if (changes != changes_) return above;
    const auto now = Clock::now();
    std::erase_if(boards_, [&](const auto& board) { return now >= board.second.expires; });
    boards_[{std::string(statistic), version}] = {std::move(counts), now + lifetime_};
    return above;
  }

  void Forget(std::string_view statistic, std::int64_t version) {
    std::lock_guard lock(mutex_);
    ++changes_;
    boards_.erase({std::string(statistic), version});
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Board {
    Counts from_up;  // (bucket, players in it and every bucket above), by bucket
    Clock::time_point expires;
  };

  // Players above `bucket`: those from the first bucket above it up.
  static std::int64_t Above(const Counts& from_up, std::int64_t bucket) {
    const auto next =
        std::upper_bound(from_up.begin(), from_up.end(), bucket,
                         [](std::int64_t wanted, const auto& row) { return wanted < row.first; });
    return next == from_up.end() ? 0 : next->second;
  }

  std::chrono::milliseconds lifetime_;
  std::mutex mutex_;
  std::uint64_t changes_ = 0;
  std::map<std::pair<std::string, std::int64_t>, Board> boards_;
};

}  // namespace backend::storage
