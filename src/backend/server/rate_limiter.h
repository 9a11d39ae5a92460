#pragma once
// Requests per second per key (a ticket, an address): a token bucket each, holding up to twice
// the rate. Its memory is bounded: past max_keys, buckets that have refilled are forgotten, and
// when none has, the shard starts afresh (letting requests through rather than refusing all).

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace backend::server {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // rate_per_second 0 lets everything through.
  RateLimiter(double rate_per_second, std::size_t max_keys = 100000);

  // Takes one token for `key`; false when its bucket is empty.
  bool Allow(std::string_view key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
  };
  static constexpr std::size_t kShards = 16;

  void Trim(Shard& shard, Clock::time_point now);

  double rate_;
  double burst_;
  std::size_t max_per_shard_;
  std::array<Shard, kShards> shards_;
};

}  // namespace backend::server
