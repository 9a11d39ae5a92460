#include "backend/storage/bucket_counts_cache.h"

#include <gtest/gtest.h>

#include <thread>

namespace backend::storage {
namespace {

using namespace std::chrono_literals;

// Buckets 3, 10, 11 and 40 holding 5, 1, 0 and 7 players, handed over out of order.
const BucketCountsCache::Counts kCounts = {{11, 0}, {3, 5}, {40, 7}, {10, 1}};

TEST(BucketCountsCache, PlayersAboveABucketAreThoseOfEveryBucketAboveIt) {
  BucketCountsCache cache(60s);
  EXPECT_EQ(cache.Keep("Board", 0, kCounts, cache.Changes(), 10), 7);
  const struct {
    std::int64_t bucket;
    std::int64_t above;
  } cases[] = {{0, 13}, {3, 8}, {4, 8}, {10, 7}, {11, 7}, {39, 7}, {40, 0}, {1000, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(cache.PlayersAbove("Board", 0, c.bucket), c.above) << "bucket " << c.bucket;
  }
  // Another version or statistic is another board.
  EXPECT_FALSE(cache.PlayersAbove("Board", 1, 0).has_value());
  EXPECT_FALSE(cache.PlayersAbove("Other", 0, 0).has_value());
}

TEST(BucketCountsCache, CountsGoWhenTheBoardChangesOrTheyExpire) {
  BucketCountsCache cache(60s);
  cache.Keep("Board", 0, kCounts, cache.Changes(), 0);
  cache.Forget("Board", 0);
  EXPECT_FALSE(cache.PlayersAbove("Board", 0, 0).has_value());

  // Counts read while the board changed are answered from but not kept.
  const auto before = cache.Changes();
  cache.Forget("Board", 0);
  EXPECT_EQ(cache.Keep("Board", 0, kCounts, before, 3), 8);
  EXPECT_FALSE(cache.PlayersAbove("Board", 0, 0).has_value());

  BucketCountsCache brief(20ms);
  brief.Keep("Board", 0, kCounts, brief.Changes(), 0);
  std::this_thread::sleep_for(40ms);
  EXPECT_FALSE(brief.PlayersAbove("Board", 0, 0).has_value());

  // A lifetime of 0 keeps nothing but still answers.
  BucketCountsCache none(0ms);
  EXPECT_EQ(none.Keep("Board", 0, kCounts, none.Changes(), 3), 8);
  EXPECT_FALSE(none.PlayersAbove("Board", 0, 3).has_value());
}

}  // namespace
}  // namespace backend::storage
