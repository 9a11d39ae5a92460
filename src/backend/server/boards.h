#pragma once
// The statistics the service keeps and their boards: how a submitted value joins the stored one,
// and whether the board starts afresh every week. A weekly board is numbered by its week,
// counted from the first week start after 1970-01-01; the week starts at a configurable time of
// the week (Monday 00:00 UTC by default), and every past week's final board stays readable.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/storage/storage.h"

namespace backend::server {

inline constexpr std::int64_t kSecondsPerWeek = 7 * 24 * 3600;

struct StatisticDefinition {
  std::string name;
  storage::StatisticMode mode = storage::StatisticMode::kLast;
  bool weekly = false;
};

// "WeeklyLeaderboard" (summed, a new board every week) and "HighScoreLeaderboard" (the
// highest value, one board for good).
std::vector<StatisticDefinition> DefaultStatistics();

// "mon 00:00" .. "sun 23:59" (UTC) -> seconds after Monday 00:00; nothing for other text.
std::optional<std::int64_t> ParseWeekStart(std::string_view text);

class Boards {
 public:
  Boards(std::vector<StatisticDefinition> statistics, std::int64_t week_start_seconds);

  const StatisticDefinition* Find(std::string_view name) const;
  // The board submissions go to at `now`: the week's number, or 0.
  std::int64_t CurrentVersion(const StatisticDefinition& statistic, std::int64_t now) const;
  // When the current board ends (the next week start), or 0 when it never does.
  std::int64_t ResetsAt(const StatisticDefinition& statistic, std::int64_t now) const;

 private:
  std::int64_t Week(std::int64_t now) const;

  std::vector<StatisticDefinition> statistics_;
  std::int64_t first_start_;  // the first week start at or after the Unix epoch
};

}  // namespace backend::server
