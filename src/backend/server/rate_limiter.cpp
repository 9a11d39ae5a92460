/*
 * Allow hashes a key to one shard and works under that shard's mutex, so keys in different shards
 * do not wait for each other. No timer refills the buckets: the time since a key's last call is
 * credited when it calls again. Trim relies on the caller holding the mutex.
 */
#include "backend/server/rate_limiter.h"

#include <algorithm>
#include <functional>

namespace backend::server {

RateLimiter::RateLimiter(double rate_per_second, std::size_t max_keys)
    : rate_(rate_per_second),
      burst_(2 * rate_per_second),
      max_per_shard_(std::max<std::size_t>(max_keys / kShards, 1)) {}

bool RateLimiter::Allow(std::string_view key, Clock::time_point now) {
  if (rate_ <= 0) return true;
  auto& shard = shards_[std::hash<std::string_view>{}(key) % kShards];
  std::lock_guard lock(shard.mutex);
  auto found = shard.buckets.find(std::string(key));
  if (found == shard.buckets.end()) {
    if (shard.buckets.size() >= max_per_shard_) Trim(shard, now);
    found = shard.buckets.emplace(std::string(key), Bucket{burst_, now}).first;
  }
  auto& bucket = found->second;
  const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
  // At rate 5 the burst is 10: 4 tokens left for half a second become 6.5, and 2 seconds stop at
  // 10.
  bucket.tokens = std::min(burst_, bucket.tokens + std::max(0.0, elapsed) * rate_);
  bucket.updated = now;
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

void RateLimiter::Trim(Shard& shard, Clock::time_point now) {
  const auto refill = std::chrono::duration<double>(burst_ / rate_);
  std::erase_if(shard.buckets,
                [&](const auto& entry) { return now - entry.second.updated >= refill; });
  if (shard.buckets.size() >= max_per_shard_) shard.buckets.clear();
}

}  // namespace backend::server
