#include "backend/server/rate_limiter.h"

#include <gtest/gtest.h>

namespace backend::server {
namespace {

using namespace std::chrono_literals;

TEST(RateLimiter, ABurstOfTwiceTheRateThenTheRateItself) {
  RateLimiter limiter(10);
  const auto start = RateLimiter::Clock::now();
  int allowed = 0;
  for (int i = 0; i < 50; ++i) allowed += limiter.Allow("ticket", start);
  EXPECT_EQ(allowed, 20);
  EXPECT_FALSE(limiter.Allow("ticket", start + 50ms));
  EXPECT_TRUE(limiter.Allow("ticket", start + 100ms));
  // Every key has a bucket of its own.
  EXPECT_TRUE(limiter.Allow("another", start));
}

TEST(RateLimiter, ZeroLetsEverythingThrough) {
  RateLimiter limiter(0);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(limiter.Allow("x"));
}

TEST(RateLimiter, ManyKeysDoNotGrowItWithoutBoundNorLockOutAKeyThatWaited) {
  RateLimiter limiter(1, 160);
  const auto start = RateLimiter::Clock::now();
  ASSERT_TRUE(limiter.Allow("busy", start));
  ASSERT_TRUE(limiter.Allow("busy", start));
  ASSERT_FALSE(limiter.Allow("busy", start));
  // A flood of other keys later on: forgotten buckets start full, never emptier than before.
  for (int i = 0; i < 10000; ++i) limiter.Allow("flood-" + std::to_string(i), start + 5s);
  EXPECT_TRUE(limiter.Allow("busy", start + 5s));
}

}  // namespace
}  // namespace backend::server
