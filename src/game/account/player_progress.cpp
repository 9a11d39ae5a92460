#include "game/account/player_progress.h"

#include <algorithm>
#include <cstdint>

#include "game/account/achievements_handler.h"
#include "game/account/player_profile.h"
#include "game/account/player_statistics.h"
#include "game/common/game.h"

namespace bluff {
namespace {

thread_local IPlayerStatistics* statistics_ = nullptr;

}  // namespace

void UsePlayerStatistics(IPlayerStatistics* statistics) {
  statistics_ = statistics;
}
IPlayerStatistics* CurrentPlayerStatistics() {
  return statistics_;
}

void PlayerProfile::UpdatePlayerXP(int amount, bool increase) {
  const long long xp = static_cast<long long>(playerXP()) + (increase ? amount : -amount);
  playerXP(static_cast<int>(std::clamp<long long>(xp, 0, INT32_MAX)));
  if (increase) CountAchievementSteps(AchievementKeys::kXP, amount);
}

void Game::GetPlayerLevel(const OnPlayerXPUpdated& callback) {
  GetPlayerLevel(PlayerProfile::playerXP(), callback);
}

namespace PlayerProgress {

void CountMatchPlayed() {
  OnXPChanged();  // the level before the match's XP, when this run has not seen it yet
  PlayerProfile::gamesPlayed(PlayerProfile::gamesPlayed() + 1);
  PlayerProfile::UpdatePlayerXP(kXPPerMatch, true);
  CountAchievementSteps(AchievementKeys::kGamesPlayed);
  // The weekly board adds up the XP of the week's matches; the all-time board keeps the
  // player's best total.
  if (IPlayerStatistics* statistics = CurrentPlayerStatistics()) {
    statistics->SubmitStatistic(Game::WeeklyLeaderboard, kXPPerMatch);
    statistics->SubmitStatistic(Game::HighScoreLeaderboard, PlayerProfile::playerXP());
  }
}

void OnXPChanged() {
  Game::GetPlayerLevel([](int, float, bool didLevelup, float, float) {
    if (didLevelup) CountAchievementSteps(AchievementKeys::kLevels);
  });
}

void CountMatchWon() {
  CountAchievementSteps(AchievementKeys::kWins);
}

}  // namespace PlayerProgress
}  // namespace bluff
