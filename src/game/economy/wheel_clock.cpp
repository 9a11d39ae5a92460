/*
 * Converts between the system clock, tick counts and the two stored text forms. TicksFromCivil is
 * the common route into ticks: ClockNow feeds it the broken-down local time and ParsePlayDate the
 * fields it has checked, while PlayDateText goes the other way from ticks to a date. Both parsers
 * return nothing unless the whole text fits their form.
 */
#include "game/economy/wheel_clock.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

namespace bluff::wheel {
namespace {

thread_local std::function<Ticks()> test_clock_;

// Days from 1 January 0001 (proleptic Gregorian) to the given date.
long long DaysFromYearOne(int year, int month, int day) {
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  const std::chrono::year_month_day origin{std::chrono::year{1}, std::chrono::January,
                                           std::chrono::day{1}};
  return (std::chrono::sys_days(date) - std::chrono::sys_days(origin)).count();
}

// The date's own check refuses days such as 30 February; the year bounds keep the result at or
// after the tick origin and within four digits.
bool ValidDate(int year, int month, int day) {
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  return year >= 1 && year <= 9999 && date.ok();
}

}  // namespace

Ticks ClockNow() {
  if (test_clock_) return test_clock_();
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The broken-down time stops at whole seconds, so the fraction is taken from the same reading
  // and added below, ten ticks to a microsecond.
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
      1'000'000;
  // tm counts years from 1900 and months from 0, hence the two corrections.
  return TicksFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec) +
         (micros < 0 ? 0 : micros) * 10;
}

void SetClockForTesting(std::function<Ticks()> clock) {
  test_clock_ = std::move(clock);
}

Ticks TicksFromCivil(int year, int month, int day, int hour, int minute, int second) {
  // Widened to 64 bits because the seconds since year 1 overflow an int. One second past midnight
  // on 2 January of year 1 is 86401 seconds, or 864,010,000,000 ticks.
  const long long seconds =
      DaysFromYearOne(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second;
  return seconds * kTicksPerSecond;
}

std::string TicksText(Ticks ticks) {
  return std::to_string(ticks);
}

std::optional<Ticks> ParseTicks(const std::string& text) {
  Ticks value = 0;
  const char* end = text.data() + text.size();
  // from_chars would accept a leading minus, so the first character must be a digit.
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // Overflow arrives as an error; trailing characters show as a stop before the end.
  if (error != std::errc{} || at != end) return std::nullopt;
  return value;
}

std::string PlayDateText(Ticks ticks) {
  // The fraction of a second is dropped here, so ticks read back from the text can be up to one
  // second earlier.
  const long long total = ticks / kTicksPerSecond;
  const long long days = total / 86400;
  const long long rest = total % 86400;
  const std::chrono::year_month_day origin{std::chrono::year{1}, std::chrono::January,
                                           std::chrono::day{1}};
  const std::chrono::year_month_day date{std::chrono::sys_days(origin) + std::chrono::days{days}};
  const int hour = static_cast<int>(rest / 3600);
  // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM tells them apart.
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  char text[40];
  std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d %s",
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(date.year()), hour12, static_cast<int>(rest / 60 % 60),
                static_cast<int>(rest % 60), hour < 12 ? "AM" : "PM");
  return text;
}

std::optional<Ticks> ParsePlayDate(const std::string& text) {
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
  char half[3] = {};
  // %n is not counted among the conversions, so a full match returns 7.
  if (text.size() > 32 || std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d %2[AMP]%n", &month,
                                      &day, &year, &hour, &minute, &second, half, &used) != 7)
    return std::nullopt;
  // sscanf ignores whatever follows the last conversion, so the consumed length must equal the
  // text's.
  if (static_cast<std::size_t>(used) != text.size()) return std::nullopt;
  const std::string h(half);
  // The scan set also lets through pairs such as "PA", and %2d reads signs, so both are checked
  // here.
  if ((h != "AM" && h != "PM") || hour < 1 || hour > 12 || minute > 59 || second > 59 ||
      minute < 0 || second < 0 || !ValidDate(year, month, day))
    return std::nullopt;
  // 12 AM becomes 0, 12 PM stays 12 and 7 PM becomes 19.
  const int hour24 = hour % 12 + (h == "PM" ? 12 : 0);
  return TicksFromCivil(year, month, day, hour24, minute, second);
}

}  // namespace bluff::wheel
