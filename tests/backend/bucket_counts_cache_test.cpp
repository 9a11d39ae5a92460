#include "backend/storage/bucket_counts_cache.h"

#include <gtest/gtest.h>

#include <thread>

namespace backend::storage {
namespace {

using namespace std::chrono_literals;

// Buckets 3, 10, 11 and 40 holding 5, 1, 0 and 7 players, handed over out of order.
const BucketCountsCache::Counts kCounts = {{11, 0}, {3, 5}, {40, 7}, {10, 1}};

using InAndAbove = std::pair<std::int64_t, std::int64_t>;

// A bucket's players and those of every bucket above it.
InAndAbove Of(const BucketCountsCache::Place& place) {
  return {place.in, place.above};
}

TEST(BucketCountsCache, ABucketsPlaceIsItsOwnPlayersAndThoseOfEveryBucketAboveIt) {
  BucketCountsCache cache(60s);
  EXPECT_EQ(Of(cache.Keep("Board", 0, kCounts, cache.Changes(), 10)), InAndAbove(1, 7));
  const struct {
    std::int64_t bucket;
    std::int64_t in, above;
  } cases[] = {{0, 0, 13}, {3, 5, 8},  {4, 0, 8},  {10, 1, 7},
               {11, 0, 7}, {39, 0, 7}, {40, 7, 0}, {1000, 0, 0}};
  for (const auto& c : cases) {
    const auto place = cache.Find("Board", 0, c.bucket);
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(Of(*place), InAndAbove(c.in, c.above)) << "bucket " << c.bucket;
  }
  // Another version or statistic is another board.
  EXPECT_FALSE(cache.Find("Board", 1, 0).has_value());
  EXPECT_FALSE(cache.Find("Other", 0, 0).has_value());
}

TEST(BucketCountsCache, CountsGoWhenTheBoardChangesOrTheyExpire) {
  BucketCountsCache cache(60s);
  cache.Keep("Board", 0, kCounts, cache.Changes(), 0);
  cache.Forget("Board", 0);
  EXPECT_FALSE(cache.Find("Board", 0, 0).has_value());

  // Counts read while the board changed are answered from but not kept.
  const auto before = cache.Changes();
  cache.Forget("Board", 0);
  EXPECT_EQ(cache.Keep("Board", 0, kCounts, before, 3).above, 8);
  EXPECT_FALSE(cache.Find("Board", 0, 0).has_value());

  BucketCountsCache brief(20ms);
  brief.Keep("Board", 0, kCounts, brief.Changes(), 0);
  std::this_thread::sleep_for(40ms);
  EXPECT_FALSE(brief.Find("Board", 0, 0).has_value());

  // A lifetime of 0 keeps nothing but still answers.
  BucketCountsCache none(0ms);
  EXPECT_EQ(none.Keep("Board", 0, kCounts, none.Changes(), 3).above, 8);
  EXPECT_FALSE(none.Find("Board", 0, 3).has_value());
}

}  // namespace
}  // namespace backend::storage
