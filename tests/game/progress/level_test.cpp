// Levels from XP, the run's level state and its level-ups, and XP changes on the profile.
#include <gtest/gtest.h>

#include <ostream>

#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "support/temp_prefs.h"

namespace bluff {
namespace {

// One row: the XP given and what must come back. A level runs from levelMin up to but not
// including nextLevelMax, and `normalized` is the share of that span already covered: 124 XP in 50
// to 125 gives 74/75. Only the capped last row reaches 1.
struct LevelCase {
  int xp;
  int level, levelMin, nextLevelMax;
  float normalized;
};

// Found by GoogleTest through the argument's type, so a failing row is named by its XP.
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << "XP " << c.xp;
}

class LevelFromXP : public ::testing::TestWithParam<LevelCase> {
 protected:
  // Level and progress are static in Game and would otherwise carry over from the row before.
  void SetUp() override { Game::ResetForNewRun(); }
};

TEST_P(LevelFromXP, GivesTheLevelItsBoundsAndTheProgressInsideIt) {
  const LevelCase& c = GetParam();
  // Starts at values no row expects, so an output left unwritten fails the checks.
  int levelMin = -1, nextLevelMax = -1;
  EXPECT_EQ(Game::FindMyLevel(c.xp, levelMin, nextLevelMax), c.level);
  EXPECT_EQ(levelMin, c.levelMin);
  EXPECT_EQ(nextLevelMax, c.nextLevelMax);
  int reported = -1;
  float progress = -1, next = -1;
  Game::GetPlayerLevel(c.xp, [&](int level, float normalized, bool, float, float xpForNext) {
    reported = level;
    progress = normalized;
    next = xpForNext;
  });
  EXPECT_EQ(reported, c.level);
  EXPECT_EQ(Game::curLevel, c.level);
  EXPECT_NEAR(progress, c.normalized, 1e-5);
  EXPECT_NEAR(Game::normalizedXP, c.normalized, 1e-5);
  // Compared exactly, because both sides round alike: the largest int has no exact float.
  EXPECT_EQ(next, static_cast<float>(c.nextLevelMax));
}

// Spans grow by 25 from 50, so level n starts at 50n + 25n(n-1)/2: level 7 at 350 + 525 = 875.
// Negative XP counts as 0. In the last row the next bound would exceed the int range, so it is
// capped at the largest int and the progress is full.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelFromXP,
    ::testing::Values(LevelCase{0, 0, 0, 50, 0.f}, LevelCase{-30, 0, 0, 50, 0.f},
                      LevelCase{49, 0, 0, 50, 0.98f}, LevelCase{50, 1, 50, 125, 0.f},
                      LevelCase{124, 1, 50, 125, 74.f / 75}, LevelCase{125, 2, 125, 225, 0.f},
                      LevelCase{224, 2, 125, 225, 0.99f}, LevelCase{350, 4, 350, 500, 0.f},
                      LevelCase{1000, 7, 875, 1100, 125.f / 225},
                      LevelCase{10000, 26, 9425, 10125, 575.f / 700},
                      LevelCase{2147483647, 13105, 2147254250, 2147483647, 1.f}));

TEST(LevelUps, AreSeenOnlyBetweenTwoComputationsOfOneRunAndNeverFromLevelZero) {
  Game::ResetForNewRun();
  // The first run visits levels 3, 3, 4, 4, 7, 1 and 8: a jump over several levels is reported
  // like a single one, and a drop is not reported.
  struct Step {
    int xp;
    bool levelUp;
  };
  // The first computation only learns the level; level 0 stands for "not known yet".
  for (const Step& s : {Step{300, false}, Step{300, false}, Step{350, true}, Step{360, false},
                        Step{1000, true}, Step{100, false}, Step{1200, true}}) {
    // Starts as the opposite of what is expected, so a callback that never runs fails the step.
    bool up = !s.levelUp;
    Game::GetPlayerLevel(s.xp, [&](int, float, bool didLevelup, float, float) { up = didLevelup; });
    EXPECT_EQ(up, s.levelUp) << "XP " << s.xp;
  }
  Game::ResetForNewRun();
  // Levels 0, 1 and 2: the rise from 0 to 1 is silent, the next one is reported.
  for (const Step& s : {Step{0, false}, Step{60, false}, Step{130, true}}) {
    bool up = !s.levelUp;
    Game::GetPlayerLevel(s.xp, [&](int, float, bool didLevelup, float, float) { up = didLevelup; });
    EXPECT_EQ(up, s.levelUp) << "XP " << s.xp << " from level 0";
  }
}

TEST(PlayerXP, ChangesAddAndTakeAwayAndNeverGoBelowZero) {
  // Must come before the first XP change, which would otherwise go to the preferences in use
  // outside this test.
  testsupport::TempPrefs prefs("bluff_xp");
  Game::ResetForNewRun();
  std::vector<int> heard;
  auto subscription =
      PlayerProfile::onPlayerXPModifiedEvent.Subscribe([&](int xp) { heard.push_back(xp); });
  PlayerProfile::UpdatePlayerXP(120, true);
  PlayerProfile::UpdatePlayerXP(20, false);
  PlayerProfile::UpdatePlayerXP(500, false);
  PlayerProfile::UpdatePlayerXP(2147483647, true);
  PlayerProfile::UpdatePlayerXP(10, true);
  // 100 - 500 stops at 0, and adding to the largest int stays there instead of overflowing. The
  // event is raised even when the value did not change.
  EXPECT_EQ(heard, (std::vector<int>{120, 100, 0, 2147483647, 2147483647}));
  EXPECT_EQ(PlayerProfile::playerXP(), 2147483647);
  int level = -1;
  Game::GetPlayerLevel([&](int l, float, bool, float, float) { level = l; });
  EXPECT_EQ(level, 13105) << "the level service reads the profile's XP";
}

}  // namespace
}  // namespace bluff
