// Leaderboards on the real service: how each statistic joins values, the weekly board starting
// afresh when the service's clock passes the week start while the all-time board keeps its
// values and last week's board stays readable, and the player's place with its neighbours at
// the top, in the middle and at the bottom of a board.
#include <ctime>
#include <string>
#include <vector>

#include "backend/api/routes.h"
#include "backend_fixture.h"

namespace backend::testing {
namespace {

constexpr std::int64_t kWeek = 7 * 24 * 3600;

class LeaderboardTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped()) return;
    StartAt(0);
  }
  // The service with its clock moved by `offset` seconds, without the top cache.
  void StartAt(std::int64_t offset) {
    StartBackend({"--test-clock-offset", std::to_string(offset), "--top-cache-ms", "0",
                  "--max-requests-per-ticket", "0"});
  }
  Reply Submit(const std::string& ticket, const std::string& name, std::int64_t value) {
    return client().Post(std::string(api::kStatisticsPath),
                         {{"statistics", {{{"name", name}, {"value", value}}}}}, ticket);
  }
  Reply Board(const std::string& ticket, const std::string& name, const std::string& query = "") {
    return client().Get(std::string(api::kLeaderboardsPrefix) + name + query, ticket);
  }
  // (value, position) of each entry.
  static std::vector<std::pair<std::int64_t, std::int64_t>> Rows(const Reply& reply) {
    std::vector<std::pair<std::int64_t, std::int64_t>> rows;
    for (const auto& entry : reply.json["entries"])
      rows.emplace_back(entry["value"], entry["position"]);
    return rows;
  }
  using RowList = std::vector<std::pair<std::int64_t, std::int64_t>>;
};

TEST_P(LeaderboardTest, TheWeeklyBoardSumsAndTheAllTimeBoardKeepsTheHighest) {
  const auto ticket = client().Login("device-stats").session_ticket;
  for (const std::int64_t value : {100, 300, 200}) {
    ASSERT_EQ(Submit(ticket, "WeeklyLeaderboard", value).status, 200);
    ASSERT_EQ(Submit(ticket, "HighScoreLeaderboard", value).status, 200);
  }
  EXPECT_EQ(Rows(Board(ticket, "WeeklyLeaderboard")), (RowList{{600, 0}}));
  EXPECT_EQ(Rows(Board(ticket, "HighScoreLeaderboard")), (RowList{{300, 0}}));
  // Refusals leave the boards as they were.
  EXPECT_EQ(Submit(ticket, "NoSuchBoard", 5).status, 404);
  EXPECT_EQ(Submit(ticket, "WeeklyLeaderboard", -1).error_code(), "invalid_request");
  EXPECT_EQ(Submit(ticket, "WeeklyLeaderboard", 2'147'483'648LL).error_code(), "invalid_request");
  EXPECT_EQ(Board(ticket, "WeeklyLeaderboard", "?count=0").error_code(), "invalid_request");
  EXPECT_EQ(Board(ticket, "WeeklyLeaderboard", "?count=101").error_code(), "invalid_request");
  EXPECT_EQ(Board(ticket, "HighScoreLeaderboard", "?version=1").error_code(), "invalid_request");
  EXPECT_EQ(Board("", "WeeklyLeaderboard").status, 401);
  // A sum stops where an int ends.
  ASSERT_EQ(Submit(ticket, "WeeklyLeaderboard", 2'147'483'647LL).status, 200);
  EXPECT_EQ(Rows(Board(ticket, "WeeklyLeaderboard")), (RowList{{2'147'483'647LL, 0}}));
}

TEST_P(LeaderboardTest, ANewWeekStartsAnEmptyBoardAndLastWeeksStaysReadable) {
  // Start at a known point: just before the coming Monday 00:00 UTC.
  const auto first = client().Login("device-clock").session_ticket;
  const std::int64_t resets_at = Board(first, "WeeklyLeaderboard").json["resets_at"];
  const std::int64_t now = Board(first, "HighScoreLeaderboard").json["resets_at"];
  EXPECT_EQ(now, 0);  // the all-time board never resets
  const std::int64_t system_now = std::time(nullptr);
  StartAt(resets_at - 60 - system_now);

  const auto alice = client().Login("device-alice").session_ticket;
  const auto bob = client().Login("device-bob").session_ticket;
  ASSERT_EQ(Submit(alice, "WeeklyLeaderboard", 300).status, 200);
  ASSERT_EQ(Submit(bob, "WeeklyLeaderboard", 100).status, 200);
  ASSERT_EQ(Submit(alice, "HighScoreLeaderboard", 900).status, 200);
  const auto before = Board(alice, "WeeklyLeaderboard");
  const std::int64_t last_week = before.json["version"];
  EXPECT_EQ(before.json["resets_at"], resets_at);
  EXPECT_EQ(Rows(before), (RowList{{300, 0}, {100, 1}}));

  // Two minutes later it is Monday 00:01: a new board.
  StartAt(resets_at + 60 - system_now);
  const auto alice2 = client().Login("device-alice").session_ticket;
  const auto fresh = Board(alice2, "WeeklyLeaderboard");
  EXPECT_EQ(fresh.json["version"], last_week + 1);
  EXPECT_EQ(fresh.json["resets_at"], resets_at + kWeek);
  EXPECT_TRUE(fresh.json["entries"].empty());
  EXPECT_TRUE(Board(alice2, "WeeklyLeaderboard", "/around-me").json["entries"].empty());
  ASSERT_EQ(Submit(alice2, "WeeklyLeaderboard", 100).status, 200);
  EXPECT_EQ(Rows(Board(alice2, "WeeklyLeaderboard")), (RowList{{100, 0}}));
  // Last week's final board, as it ended; the all-time board as it was.
  const auto old = Board(alice2, "WeeklyLeaderboard", "?version=" + std::to_string(last_week));
  EXPECT_EQ(old.json["version"], last_week);
  EXPECT_EQ(old.json["current_version"], last_week + 1);
  EXPECT_EQ(Rows(old), (RowList{{300, 0}, {100, 1}}));
  EXPECT_EQ(Rows(Board(alice2, "HighScoreLeaderboard")), (RowList{{900, 0}}));
  // Next week's board does not exist yet.
  EXPECT_EQ(
      Board(alice2, "WeeklyLeaderboard", "?version=" + std::to_string(last_week + 2)).error_code(),
      "invalid_request");
}

TEST_P(LeaderboardTest, ThePlayersPlaceWithItsNeighboursAtTheTopMiddleAndBottom) {
  // 30 players with values 10, 20, ..., 300, except two that tie at 150; player i is "p<i>".
  std::vector<std::string> tickets;
  for (int i = 0; i < 30; ++i) {
    tickets.push_back(client().Login("device-p" + std::to_string(i)).session_ticket);
    const std::int64_t value = i == 15 ? 150 : (i + 1) * 10;
    ASSERT_EQ(Submit(tickets.back(), "HighScoreLeaderboard", value).status, 200);
  }
  // Board order: 300 (p29) at position 0, ..., 170 (p16) at 13; the two 150s (p14, p15) share
  // position 14 (160 is nobody's), then 140 at 16. Among equals the later account comes first.
  const auto top = Board(tickets[0], "HighScoreLeaderboard", "?count=100");
  ASSERT_EQ(top.json["entries"].size(), 30u);
  EXPECT_EQ(top.json["entries"][0]["value"], 300);
  EXPECT_EQ(top.json["entries"][14]["position"], 14);
  EXPECT_EQ(top.json["entries"][15]["position"], 14);
  EXPECT_EQ(top.json["entries"][16]["position"], 16);

  const auto around = [&](int player, int count) {
    return Rows(Board(tickets[static_cast<std::size_t>(player)], "HighScoreLeaderboard",
                      "/around-me?count=" + std::to_string(count)));
  };
  struct Case {
    int player;
    int count;
    RowList expected;
  };
  const std::vector<Case> cases = {
      // The best player: nobody above, the window fills from below.
      {29, 5, {{300, 0}, {290, 1}, {280, 2}, {270, 3}, {260, 4}}},
      // The middle, with a tie in the window.
      {15, 5, {{180, 12}, {170, 13}, {150, 14}, {150, 14}, {140, 16}}},
      {14, 2, {{150, 14}, {150, 14}}},
      {20, 3, {{220, 8}, {210, 9}, {200, 10}}},
      // The last player: the window fills from above.
      {0, 4, {{40, 26}, {30, 27}, {20, 28}, {10, 29}}},
      // More than the board holds: the whole board.
      {0, 100, Rows(top)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(around(c.player, c.count), c.expected) << "player p" << c.player;
  }
  // The player's own row is among them, with its id.
  const auto own = Board(tickets[20], "HighScoreLeaderboard", "/around-me?count=1");
  ASSERT_EQ(own.json["entries"].size(), 1u);
  EXPECT_EQ(own.json["entries"][0]["value"], 210);
  EXPECT_EQ(own.json["entries"][0]["position"], 9);
  // A player not on the board has no place.
  const auto newcomer = client().Login("device-newcomer").session_ticket;
  EXPECT_TRUE(Board(newcomer, "HighScoreLeaderboard", "/around-me").json["entries"].empty());
}

TEST_P(LeaderboardTest, RanksStayRightAsValuesMoveAcrossBuckets) {
  // Values far apart land in different buckets; raising one moves it between them.
  std::vector<std::string> tickets;
  const std::vector<std::int64_t> values = {5, 300, 70'000, 1'000'000, 1'000'001, 40'000'000};
  for (std::size_t i = 0; i < values.size(); ++i) {
    tickets.push_back(client().Login("device-b" + std::to_string(i)).session_ticket);
    ASSERT_EQ(Submit(tickets.back(), "HighScoreLeaderboard", values[i]).status, 200);
  }
  const auto place = [&](std::size_t player) {
    const auto reply = Board(tickets[player], "HighScoreLeaderboard", "/around-me?count=1");
    return reply.json["entries"][0]["position"].get<std::int64_t>();
  };
  EXPECT_EQ(place(0), 5);
  EXPECT_EQ(place(3), 2);
  EXPECT_EQ(place(4), 1);
  ASSERT_EQ(Submit(tickets[0], "HighScoreLeaderboard", 1'000'000).status, 200);
  EXPECT_EQ(place(0), 2);  // ties with player 3
  EXPECT_EQ(place(3), 2);
  EXPECT_EQ(place(2), 4);
  EXPECT_EQ(place(1), 5);
}

BLUFF_BACKEND_ENGINES(LeaderboardTest);

}  // namespace
}  // namespace backend::testing
