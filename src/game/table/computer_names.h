#pragma once
// The name lists of computer seats and the avatar ranges that go with them: girls' names with an
// avatar from 9 to 15, boys' names with one from 0 to 7 (8 is never given to a computer seat).
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace bluff {

std::span<const std::string_view> FirstGirlsNames();   // read by GetGirlsName
std::span<const std::string_view> BoysNames();         // read by GetBoysName
std::span<const std::string_view> SecondGirlsNames();  // read by GetGirlsName1

// A name for a computer seat, each drawn uniformly from its own list with the engine's generator.
std::string GetGirlsName();
std::string GetBoysName();
std::string GetGirlsName1();

inline constexpr int kGirlsAvatarFirst = 9, kGirlsAvatarLast = 15;
inline constexpr int kBoysAvatarFirst = 0, kBoysAvatarLast = 7;

}  // namespace bluff
