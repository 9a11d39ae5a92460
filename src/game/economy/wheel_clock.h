#pragma once
// The wheels' clock: the device's local time as ticks (100-nanosecond units since 1 January of
// year 1, the stored form of "LastFreeTurnTimeTicks"), and the text form of "PlayDate"
// ("12/24/2026 07:05:09 PM", local time). Tests put a clock of their own in place.
#include <functional>
#include <optional>
#include <string>

#include "game/economy/turn_timer.h"

namespace bluff::wheel {

// The device clock, or the one a test set on this thread.
Ticks ClockNow();
// Empty: the device clock again.
void SetClockForTesting(std::function<Ticks()> clock);

Ticks TicksFromCivil(int year, int month, int day, int hour, int minute, int second);

// "LastFreeTurnTimeTicks": the decimal ticks. Anything else (signs, spaces, letters, out of
// range) is not a time.
std::string TicksText(Ticks ticks);
std::optional<Ticks> ParseTicks(const std::string& text);

// "PlayDate": month/day/year hour:minute:second AM|PM, to the second.
std::string PlayDateText(Ticks ticks);
std::optional<Ticks> ParsePlayDate(const std::string& text);

}  // namespace bluff::wheel
