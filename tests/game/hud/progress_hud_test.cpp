// A match at the HUD counts once for progress: games played, its XP, the play and level
// achievements and one submission to each leaderboard statistic; a won match counts for the win
// achievements.
#include <map>

#include "game/account/achievements_handler.h"
#include "game/account/player_progress.h"
#include "game/account/player_statistics.h"
#include "hud_fixture.h"

namespace bluff::testing {
namespace {

// Values are kept per statistic in the order they arrive, so comparing with a one-element vector
// checks the count as well as the value: a second submission would fail the test.
struct RecordingStatistics : IPlayerStatistics {
  std::map<std::string, std::vector<int>> submitted;
  void SubmitStatistic(std::string_view name, int value) override {
    submitted[std::string(name)].push_back(value);
  }
};

class ProgressHudTest : public HudTest {
 protected:
  ProgressHudTest() {
    UsePlayerStatistics(&statistics);
    tracker = engine::GameObject::Create("Achievements")->AddComponent<AchievementsHandler>();
    tracker->isConnected = [] { return true; };
    for (const char* id : {"play1game", "play25games", "win1game", "completelevel2"})
      tracker->achievements.emplace_back(id, id, 25, 0, "UI/trophy");
    // Built from the list filled above, so the entries have to be added first.
    tracker->CreateNewAchievementsData();
  }
  // Unhooks the recorder while it still exists; the base fixture is torn down after this member is
  // gone.
  ~ProgressHudTest() override { UsePlayerStatistics(nullptr); }
  // The result of Find is dereferenced unchecked, so pass only ids listed in the constructor.
  int Steps(const char* id) { return tracker->achievementsData.Find(id)->completedSteps; }

  RecordingStatistics statistics;
  AchievementsHandler* tracker = nullptr;
};

TEST_F(ProgressHudTest, AMatchCountsOnceWhateverHappensAfter) {
  PlayerProfile::playerXP(100);  // level 1: this match's XP takes the player to level 2
  UntilMatchStarts();
  // Half a second beyond the delay, with the match still undecided.
  Advance(GameSceneUIController::kCountMatchDelay + 0.5);
  game->DeclareGameWinner(Turn::Turn3);
  FastForward();
  // Leaves time for a repeated count to show up in the exact totals below.
  Advance(30);
  EXPECT_EQ(PlayerProfile::gamesPlayed(), 1);
  EXPECT_EQ(PlayerProfile::playerXP(), 100 + kXPPerMatch);
  EXPECT_EQ(Steps("play1game"), 1);
  EXPECT_EQ(Steps("play25games"), 1);
  EXPECT_EQ(Steps("completelevel2"), 1) << "level 1 to 2 is a level-up";
  EXPECT_EQ(Steps("win1game"), 0) << "another seat won";
  // The weekly board gets this match's XP alone, the high-score board the new total, 100 more.
  EXPECT_EQ(statistics.submitted[std::string(Game::WeeklyLeaderboard)],
            std::vector<int>{kXPPerMatch});
  EXPECT_EQ(statistics.submitted[std::string(Game::HighScoreLeaderboard)],
            std::vector<int>{100 + kXPPerMatch});
}

TEST_F(ProgressHudTest, AWonMatchCountsForTheWinAchievementsOnce) {
  UntilMatchStarts();
  game->DeclareLocalPlayerAsWinner("test", game->localSeat(), game->GetMaxPlayers());
  // The repeated declaration must add neither a win step nor a game.
  game->DeclareLocalPlayerAsWinner("again", game->localSeat(), game->GetMaxPlayers());
  Advance(3);
  EXPECT_EQ(Steps("win1game"), 1);
  EXPECT_EQ(PlayerProfile::gamesPlayed(), 1);
}

}  // namespace
}  // namespace bluff::testing
