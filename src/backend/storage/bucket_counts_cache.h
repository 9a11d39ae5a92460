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

  // The players in `bucket`, and in the buckets above it.
  struct Place {
    std::int64_t in = 0;
    std::int64_t above = 0;
  };

  // The bucket's place; nothing when the board's counts are not at hand.
  std::optional<Place> Find(std::string_view statistic, std::int64_t version, std::int64_t bucket) {
    if (lifetime_.count() <= 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    const auto found = boards_.find({std::string(statistic), version});
    if (found == boards_.end() || Clock::now() >= found->second.expires) return std::nullopt;
    return PlaceOf(found->second.from_up, bucket);
  }

  // Keeps the counts read, unless a board changed since `changes` was taken; answers the
  // place of `bucket` from them either way.
  Place Keep(std::string_view statistic, std::int64_t version, Counts counts, std::uint64_t changes,
             std::int64_t bucket) {
    std::sort(counts.begin(), counts.end());
    // Each bucket's players from it up: its own and those of every later bucket.
    std::int64_t sum = 0;
    for (auto it = counts.rbegin(); it != counts.rend(); ++it) {
      sum += it->second;
      it->second = sum;
    }
    const auto place = PlaceOf(counts, bucket);
    if (lifetime_.count() <= 0) return place;
    std::lock_guard lock(mutex_);
    if (changes != changes_) return place;
    const auto now = Clock::now();
    std::erase_if(boards_, [&](const auto& board) { return now >= board.second.expires; });
    boards_[{std::string(statistic), version}] = {std::move(counts), now + lifetime_};
    return place;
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

  // From (bucket, players from it up) rows: the players from the first bucket above `bucket`
  // up, and from `bucket` itself (or the first above it) up.
  static Place PlaceOf(const Counts& from_up, std::int64_t bucket) {
    const auto from = [&](auto found) { return found == from_up.end() ? 0 : found->second; };
    const auto by_bucket = [](const auto& row, std::int64_t wanted) { return row.first < wanted; };
    const auto at = std::lower_bound(from_up.begin(), from_up.end(), bucket, by_bucket);
    const auto above = std::lower_bound(from_up.begin(), from_up.end(), bucket + 1, by_bucket);
    return {from(at) - from(above), from(above)};
  }

  std::chrono::milliseconds lifetime_;
  std::mutex mutex_;
  std::uint64_t changes_ = 0;
  std::map<std::pair<std::string, std::int64_t>, Board> boards_;
};

}  // namespace backend::storage
