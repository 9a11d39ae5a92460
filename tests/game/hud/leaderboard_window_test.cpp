// The leaderboard window opened from the HUD: the top of the board fills the list, and under it
// the player's own place with the players around it, asked for once the top has come, on each
// tab; a player with no place on a board sees the list without it.
#include <string>
#include <vector>

#include "game/social/leaderboard_panel.h"
#include "game/social/leaderboard_source.h"
#include "game/social/social_windows.h"
#include "game/ui/localization.h"
#include "hud_fixture.h"

namespace bluff::testing {
namespace {

// Keeps every question with its answer callback; the test answers when it likes.
struct FakeBoards : ILeaderboardSource {
  struct Question {
    std::string statistic;
    int count = 0;
    bool aroundPlayer = false;
    Answer done;
  };
  std::vector<Question> asked;

  void GetTopPlayersLeaderboard(std::string_view statistic, int maxCount, Answer done) override {
    asked.push_back({std::string(statistic), maxCount, false, std::move(done)});
  }
  void GetLeaderboardAroundPlayer(std::string_view statistic, int maxCount, Answer done) override {
    asked.push_back({std::string(statistic), maxCount, true, std::move(done)});
  }
};

constexpr const char* kOwnId = "00000000000a11ce";

// Entries at 0-based positions first..first+count-1; the one at `own` is the local player.
std::vector<LeaderboardEntry> Entries(int first, int count, int own = -1) {
  std::vector<LeaderboardEntry> entries;
  for (int p = first; p < first + count; ++p) {
    entries.push_back({"Player " + std::to_string(p), p == own ? kOwnId : "p" + std::to_string(p),
                       "3", p, 100000 - p});
  }
  return entries;
}

class LeaderboardWindowTest : public HudTest {
 protected:
  LeaderboardWindowTest() {
    PlayerProfile::backendID(kOwnId);
    UseSocialSources({&boards, nullptr});
    panel = hud.canvas->GetComponentInChildren<UILeaderboardPanel>(true);
  }
  ~LeaderboardWindowTest() override { UseSocialSources({}); }

  void Open() {
    controller().ShowWindow(UIWindows::LeaderboardWindow);
    Advance(1);
  }
  // The own-rank rows shown: "position name score" for each visible cell.
  std::vector<std::string> OwnRows() {
    std::vector<std::string> rows;
    if (!panel->ownRankRoot->activeInHierarchy()) return rows;
    for (UILeaderboardItem* cell : panel->ownRankCells) {
      if (!cell->gameObject()->activeInHierarchy()) continue;
      rows.push_back(cell->standingLabel->text + " " + cell->nameLabel->text + " " +
                     cell->scoreLabel->text);
    }
    return rows;
  }
  void ExpectQuestion(std::size_t index, std::string_view statistic, int count, bool around) {
    ASSERT_GT(boards.asked.size(), index);
    EXPECT_EQ(boards.asked[index].statistic, statistic);
    EXPECT_EQ(boards.asked[index].count, count);
    EXPECT_EQ(boards.asked[index].aroundPlayer, around);
  }

  FakeBoards boards;
  UILeaderboardPanel* panel = nullptr;
};

TEST_F(LeaderboardWindowTest, UnderTheTopItShowsThePlayersOwnPlaceAndNeighboursOnEachTab) {
  ASSERT_NE(panel, nullptr);
  Open();
  ASSERT_EQ(boards.asked.size(), 1u) << "the player's place is asked for after the top";
  ExpectQuestion(0, Game::HighScoreLeaderboard, UILeaderboardPanel::kTopCount, false);
  boards.asked[0].done(true, Entries(0, 100));
  ASSERT_EQ(panel->globalLeaderboard.size(), 100u);
  ExpectQuestion(1, Game::HighScoreLeaderboard, UILeaderboardPanel::kAroundCount, true);
  // Far outside the top 100: positions 4566 to 4568 (counted from 1), the player in the middle.
  boards.asked[1].done(true, Entries(4565, 3, 4566));
  Advance(1);
  const std::string you = "<u>" + GetLocTxt(LKeys::YOU) + "</u>";
  EXPECT_EQ(OwnRows(), (std::vector<std::string>{"4566 Player 4565 95435", "4567 " + you + " 95434",
                                                 "4568 Player 4567 95433"}));

  // The weekly board, where the player leads: only the players below it are there to show.
  panel->isConnected = [] { return true; };
  panel->ShowWeeklyLeaderboard();
  ExpectQuestion(2, Game::WeeklyLeaderboard, UILeaderboardPanel::kTopCount, false);
  boards.asked[2].done(true, Entries(0, 40, 0));
  ExpectQuestion(3, Game::WeeklyLeaderboard, UILeaderboardPanel::kAroundCount, true);
  boards.asked[3].done(true, Entries(0, 2, 0));
  Advance(1);
  EXPECT_EQ(OwnRows(), (std::vector<std::string>{"1 " + you + " 100000", "2 Player 1 99999"}));

  // Back on the all-time tab its rows of this opening are shown again, asking nothing.
  panel->ShowGlobalLeaderboard();
  Advance(1);
  EXPECT_EQ(boards.asked.size(), 4u);
  EXPECT_EQ(OwnRows().size(), 3u);
}

TEST_F(LeaderboardWindowTest, APlayerWithNoPlaceOnTheBoardSeesTheTopWithoutOwnRank) {
  ASSERT_NE(panel, nullptr);
  Open();
  ASSERT_EQ(boards.asked.size(), 1u);
  boards.asked[0].done(true, Entries(0, 20));
  ASSERT_EQ(boards.asked.size(), 2u);
  boards.asked[1].done(true, {});  // no value on the board yet
  Advance(1);
  EXPECT_TRUE(OwnRows().empty());
  EXPECT_EQ(panel->globalLeaderboard.size(), 20u);
  EXPECT_TRUE(panel->globalLeaderboardScrollView.root->activeInHierarchy());
}

}  // namespace
}  // namespace bluff::testing
