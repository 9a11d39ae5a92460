#pragma once
// Where the player's leaderboard statistics go: one whole number per statistic and submission.
// The backend session serves it ("WeeklyLeaderboard" summed over each week, "HighScoreLeaderboard"
// keeping the highest value); without one nothing is sent.
#include <string_view>

namespace bluff {

class IPlayerStatistics {
 public:
  virtual ~IPlayerStatistics() = default;
  // Sends nothing while offline or logged out; failures are the submitter's to report.
  virtual void SubmitStatistic(std::string_view name, int value) = 0;
};

// This thread's submitter (null: none). The caller keeps it alive while it is set.
void UsePlayerStatistics(IPlayerStatistics* statistics);
IPlayerStatistics* CurrentPlayerStatistics();

}  // namespace bluff
