// The offline matches again, thousands per seat count, on two threads (one engine each).
#include <gtest/gtest.h>

#include "sim_runner.h"

namespace bluff::sim {
namespace {

class ManyOfflineMatches : public ::testing::TestWithParam<int> {};

TEST_P(ManyOfflineMatches, KeepTheRulesInvariants) {
  RunOptions options;
  options.seats = GetParam();
  options.matches = 2000;
  options.seed = 500000 + 10000 * static_cast<uint64_t>(GetParam());
  options.threads = 2;
  const RunSummary summary = RunMatches(options);
  EXPECT_EQ(summary.matches, options.matches);
  for (const Failure& failure : summary.failures)
    ADD_FAILURE() << options.seats << " seats, seed " << failure.seed << ": " << failure.violation;
  long long wins = 0;
  for (long long w : summary.wins) wins += w;
  EXPECT_EQ(wins, options.matches);
}

INSTANTIATE_TEST_SUITE_P(Seats, ManyOfflineMatches, ::testing::Values(2, 3, 4));

}  // namespace
}  // namespace bluff::sim
