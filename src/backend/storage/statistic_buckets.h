#pragma once
// Buckets of statistic values for ranking: a board keeps how many players hold a value in each
// bucket, so a player's rank is the sum of the buckets above its own plus a count of the few
// values above it inside its bucket. Values below 256 have a bucket each; above that a bucket
// spans 1/128 of its power of two, so a board of any spread has at most a few thousand buckets
// and none holds more than about 1% of the values near it.
#include <bit>
#include <cstdint>

namespace backend::storage {

inline constexpr std::int64_t kExactBucketLimit = 256;

// Values are 0 or more; larger values land in larger buckets.
inline std::int64_t StatisticBucket(std::int64_t value) {
  if (value < kExactBucketLimit) return value;
  const auto bits = static_cast<int>(std::bit_width(static_cast<std::uint64_t>(value)));
  const int shift = bits - 8;  // keeps the top 8 bits: 128 to 255
  return std::int64_t{shift} * 128 + (value >> shift);
}

// The smallest value of a bucket.
inline std::int64_t StatisticBucketStart(std::int64_t bucket) {
  if (bucket < kExactBucketLimit) return bucket;
  const std::int64_t shift = (bucket - 128) / 128;
  const std::int64_t top = bucket - shift * 128;
  return top << shift;
}

}  // namespace backend::storage
