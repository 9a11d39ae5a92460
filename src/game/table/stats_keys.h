#pragma once
// Stored counters of the local player's matches.
#include <string_view>

namespace bluff {

inline constexpr std::string_view kGamesPlayedKey = "GamesPlayed";
inline constexpr std::string_view kGamesWonKey = "GamesWon";
inline constexpr std::string_view kGamesLostKey = "GamesLost";

}  // namespace bluff
