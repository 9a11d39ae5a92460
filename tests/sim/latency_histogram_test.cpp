/*
 * Checks the histogram's count, mean, maximum and quantiles against known values or against exact
 * quantiles taken from a sorted list. Small values must come out exactly, larger ones within a
 * relative error, and merging two histograms must give the same figures as one that recorded
 * everything.
 */
#include "latency_histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace bluff::sim {
namespace {

// The exact value of rank ceil(q * n), as the histogram defines its quantiles.
int64_t ExactQuantile(std::vector<int64_t> values, double q) {
  std::sort(values.begin(), values.end());
  // For 32 values and q = 0.5 the rank is 16, which is index 15. The lower bound of 1 keeps q = 0
  // from giving index -1; `values` must not be empty.
  const auto rank = std::max<size_t>(1, static_cast<size_t>(std::ceil(q * values.size())));
  return values[rank - 1];
}

TEST(LatencyHistogram, EmptyHasNoFigures) {
  LatencyHistogram h;
  EXPECT_EQ(h.count(), 0);
  EXPECT_EQ(h.Quantile(0.5), 0);
  EXPECT_EQ(h.Quantile(0.99), 0);
  EXPECT_EQ(h.mean(), 0);
}

TEST(LatencyHistogram, SmallValuesAreExact) {
  LatencyHistogram h;
  for (int64_t v = 0; v < 32; ++v) h.Record(v);
  EXPECT_EQ(h.Quantile(0.5), 15);
  EXPECT_EQ(h.Quantile(1.0), 31);
  EXPECT_EQ(h.Quantile(0.0), 0);
  EXPECT_EQ(h.max(), 31);
}

TEST(LatencyHistogram, QuantilesStayWithinTheResolution) {
  // The fixed seed gives the same values on each run with a given library.
  std::mt19937_64 random(5);
  std::lognormal_distribution<double> spread(8.0, 1.5);  // around 3 ms, a long tail
  std::vector<int64_t> values;
  LatencyHistogram h;
  for (int i = 0; i < 20000; ++i) {
    const auto v = static_cast<int64_t>(spread(random));
    values.push_back(v);
    h.Record(v);
  }
  for (double q : {0.5, 0.9, 0.99, 0.999}) {
    const int64_t exact = ExactQuantile(values, q);
    const int64_t got = h.Quantile(q);
    EXPECT_GE(got, exact) << q;  // the upper edge of the value's bucket
    // An exact value of 3200 allows up to 3200 + 100 + 1 = 3301.
    EXPECT_LE(got, exact + exact / 32 + 1) << q;
  }
  // The top quantile is the recorded maximum itself, not the edge of its bucket.
  EXPECT_EQ(h.Quantile(1.0), *std::max_element(values.begin(), values.end()));
}

TEST(LatencyHistogram, MergeEqualsRecordingEverythingInOne) {
  LatencyHistogram a, b, all;
  for (int64_t v : {3, 900, 12000, 45000}) {
    a.Record(v);
    all.Record(v);
  }
  for (int64_t v : {7, 1500, 1500, 2000000}) {
    b.Record(v);
    all.Record(v);
  }
  a.Merge(b);
  EXPECT_EQ(a.count(), all.count());
  EXPECT_EQ(a.max(), 2000000);
  EXPECT_DOUBLE_EQ(a.mean(), all.mean());
  for (double q : {0.1, 0.5, 0.75, 0.99}) EXPECT_EQ(a.Quantile(q), all.Quantile(q)) << q;
}

TEST(LatencyHistogram, NegativeAndHugeValuesAreClamped) {
  LatencyHistogram h;
  h.Record(-40);  // a clock read in the wrong order counts as no wait
  h.Record(int64_t{1} << 62);
  // Of two values the median has rank 1, which is the -40 recorded as 0.
  EXPECT_EQ(h.Quantile(0.5), 0);
  EXPECT_EQ(h.max(), int64_t{1} << 40);
  EXPECT_EQ(h.Quantile(1.0), int64_t{1} << 40);
}

}  // namespace
}  // namespace bluff::sim
