/*
 * Works out which board a statistic's submissions belong to at a given time and when that board
 * ends. All times are Unix seconds passed in by the caller, so nothing here reads a clock. Weekly
 * boards are counted from first_start_, the first Monday after the epoch plus the configured
 * shift.
 */
#include "backend/server/boards.h"

#include <array>
#include <cctype>

namespace backend::server {

namespace {

// 1970-01-01 was a Thursday; the Monday after it began 4 days later.
constexpr std::int64_t kFirstMonday = 4 * 24 * 3600;

// Division rounding towards minus infinity, for a time before the first week start: -1 / 604800
// truncates to 0, but the remainder is not zero and the signs differ, so the result is -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::vector<StatisticDefinition> DefaultStatistics() {
  return {{"WeeklyLeaderboard", storage::StatisticMode::kSum, true},
          {"HighScoreLeaderboard", storage::StatisticMode::kMax, false}};
}

std::optional<std::int64_t> ParseWeekStart(std::string_view text) {
  static constexpr std::array<std::string_view, 7> kDays = {"mon", "tue", "wed", "thu",
                                                            "fri", "sat", "sun"};
  // "ddd hh:mm", the day in any case.
  if (text.size() != 9 || text[3] != ' ' || text[6] != ':') return std::nullopt;
  std::string day;
  for (char c : text.substr(0, 3)) day.push_back(static_cast<char>(std::tolower(c)));
  std::optional<std::int64_t> index;
  for (std::size_t i = 0; i < kDays.size(); ++i)
    if (kDays[i] == day) index = static_cast<std::int64_t>(i);
  // Reads text[at] and text[at + 1], which the length check above keeps in range.
  const auto two_digits = [&](std::size_t at) -> std::optional<std::int64_t> {
    if (!std::isdigit(static_cast<unsigned char>(text[at])) ||
        !std::isdigit(static_cast<unsigned char>(text[at + 1]))) {
      return std::nullopt;
    }
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
  };
  const auto hours = two_digits(4);
  const auto minutes = two_digits(7);
  if (!index || !hours || !minutes || *hours > 23 || *minutes > 59) return std::nullopt;
  // "Wed 06:30" has index 2, so (48 + 6) * 3600 + 30 * 60 = 196200.
  return (*index * 24 + *hours) * 3600 + *minutes * 60;
}

Boards::Boards(std::vector<StatisticDefinition> statistics, std::int64_t week_start_seconds)
    : statistics_(std::move(statistics)), first_start_(kFirstMonday + week_start_seconds) {}

// The pointer refers into statistics_ and must not outlive this object.
const StatisticDefinition* Boards::Find(std::string_view name) const {
  for (const auto& statistic : statistics_)
    if (statistic.name == name) return &statistic;
  return nullptr;
}

std::int64_t Boards::Week(std::int64_t now) const {
  return FloorDiv(now - first_start_, kSecondsPerWeek);
}

std::int64_t Boards::CurrentVersion(const StatisticDefinition& statistic, std::int64_t now) const {
  return statistic.weekly ? Week(now) : 0;
}

std::int64_t Boards::ResetsAt(const StatisticDefinition& statistic, std::int64_t now) const {
  // A week includes its start and excludes its end: at the very second of a reset, the answer is
  // already the following one, 604800 seconds later.
  return statistic.weekly ? first_start_ + (Week(now) + 1) * kSecondsPerWeek : 0;
}

}  // namespace backend::server
