// The level arithmetic and the run's level state.
#include <algorithm>
#include <cstdint>

#include "game/common/game.h"

namespace bluff {
namespace {

// XP that reaching `level` takes in all: the sum of 25k + 50 for k below it. Past the largest
// XP an int holds, that largest XP (the level after the last reachable one is out of reach).
int TotalForLevel(int level) {
  const long long l = level;
  return static_cast<int>(std::min<long long>((25 * l * l + 75 * l) / 2, INT32_MAX));
}

}  // namespace

int Game::FindMyLevel(int xp, int& levelMin, int& nextLevelMax) {
  int level = 0;
  long long remaining = xp;
  while (remaining > 0) {
    remaining -= 25LL * level + 50;
    if (remaining >= 0) ++level;
  }
  levelMin = TotalForLevel(level);
  nextLevelMax = TotalForLevel(level + 1);
  return level;
}

void Game::GetPlayerLevel(int xp, const OnPlayerXPUpdated& callback) {
  int levelMin = 0, nextLevelMax = 0;
  curLevel = FindMyLevel(xp, levelMin, nextLevelMax);
  // 0 stands for "not known yet in this run": the first computation (or any at level 0) only
  // learns the level, so level-ups are seen between two computations of one run.
  if (prevLevel == 0) prevLevel = curLevel;
  const bool didLevelup = prevLevel < curLevel;
  if (didLevelup) prevLevel = curLevel;
  const int inLevel = std::max(0, xp) - levelMin;
  const int span = nextLevelMax - levelMin;
  normalizedXP = span > 0 ? static_cast<float>(inLevel) / static_cast<float>(span) : 1.f;
  if (callback)
    callback(curLevel, normalizedXP, didLevelup, static_cast<float>(xp),
             static_cast<float>(nextLevelMax));
}

}  // namespace bluff
