#pragma once
// The player's progress around a match: the match counted as played (games played, its XP, the
// play achievements and the leaderboard statistics) and the level-ups that XP changes bring.
namespace bluff {

inline constexpr int kXPPerMatch = 100;

namespace PlayerProgress {

// One more game played: games played + 1, kXPPerMatch XP, a step of each play achievement, and
// the match's values to the two leaderboard statistics. Called once per match.
void CountMatchPlayed();
// The XP changed: the level of the profile's XP, and a step of each level achievement when it
// went up since the last computation of this run.
void OnXPChanged();
// A match the local player won: a step of each win achievement.
void CountMatchWon();

}  // namespace PlayerProgress
}  // namespace bluff
