// Whole offline matches of the real game scene: the player's seat tapped by a random driver, the
// computer seats played by the computer player, every rule's invariant checked after every frame
// (see the simulator's TableInvariants), and each match ending with one winner paid once.
#include <gtest/gtest.h>

#include <set>

#include "offline_match.h"
#include "sim_runner.h"

namespace bluff::sim {
namespace {

void ExpectCleanRun(int seats, int matches, uint64_t seed) {
  RunOptions options;
  options.seats = seats;
  options.matches = matches;
  options.seed = seed;
  options.stake = 50;
  const RunSummary summary = RunMatches(options);
  EXPECT_EQ(summary.matches, matches);
  for (const Failure& failure : summary.failures)
    ADD_FAILURE() << seats << " seats, seed " << failure.seed << ": " << failure.violation;
  long long wins = 0;
  for (long long w : summary.wins) {
    EXPECT_GT(w, 0) << "every seat wins sometimes";
    wins += w;
  }
  EXPECT_EQ(wins, matches);  // exactly one winner each
  EXPECT_GT(summary.calls, 0);
  EXPECT_GT(summary.passes, 0);
}

class OfflineMatches : public ::testing::TestWithParam<int> {};

TEST_P(OfflineMatches, KeepTheRulesInvariantsAndPayOneWinnerOnce) {
  ExpectCleanRun(GetParam(), 300, 1000 * static_cast<uint64_t>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Seats, OfflineMatches, ::testing::Values(2, 3, 4));

TEST(OfflineMatch, SameSeedReplaysTheSameMatch) {
  MatchConfig config;
  config.seats = 3;
  config.seed = 77;
  const MatchReport a = PlayOfflineMatch(config);
  const MatchReport b = PlayOfflineMatch(config);
  EXPECT_EQ(a.winnerPosition, b.winnerPosition);
  EXPECT_EQ(a.turns, b.turns);
  EXPECT_EQ(a.lays, b.lays);
  EXPECT_EQ(a.frames, b.frames);
  std::set<long long> turns;
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    config.seed = seed;
    turns.insert(PlayOfflineMatch(config).frames);
  }
  EXPECT_GT(turns.size(), 1u);  // other seeds, other matches
}

}  // namespace
}  // namespace bluff::sim
