// Two bluff-backend processes over one database, as a deployment of several stateless instances
// runs them: either accepts the other's tickets and sees its log-outs and expiries at once, a
// currency change sent to both with one key counts once, a first login racing on both makes one
// account, the weekly board starts afresh once, the scheduled clean-up runs once per period, and
// both read the same leaderboards.
#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <latch>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "backend/api/routes.h"
#include "backend_fixture.h"

namespace backend::testing {
namespace {

using nlohmann::json;

class ClusterTest : public BackendTest {
 protected:
  // Both instances with the same flags (the first restarted with them).
  void StartBoth(const std::vector<std::string>& args) {
    StartBackend(args);
    StartOther(args);
  }
  void StartOther(const std::vector<std::string>& args) { other_ = SecondBackend(args); }
  TestClient a() const { return client(); }
  TestClient b() const { return TestClient(other_->port()); }
  BackendProcess& other() { return *other_; }

  static Reply Add(const TestClient& http, const std::string& ticket, std::int64_t amount,
                   const std::string& key) {
    return http.Post(std::string(api::kCurrenciesPath) + "/CN/add",
                     {{"amount", amount}, {"idempotency_key", key}}, ticket);
  }
  static Reply Submit(const TestClient& http, const std::string& ticket, const std::string& name,
                      std::int64_t value) {
    return http.Post(std::string(api::kStatisticsPath),
                     {{"statistics", {{{"name", name}, {"value", value}}}}}, ticket);
  }
  static Reply Board(const TestClient& http, const std::string& ticket, const std::string& name,
                     const std::string& query = "") {
    return http.Get(std::string(api::kLeaderboardsPrefix) + name + query, ticket);
  }
  static int Account(const TestClient& http, const std::string& ticket) {
    return http.Get(std::string(api::kAccountPath), ticket).status;
  }

 private:
  std::unique_ptr<BackendProcess> other_;
};

// Runs `work(i)` for i in [0, threads) on threads that all start at the same moment.
template <typename Work>
void AllAtOnce(int threads, Work work) {
  std::latch start(threads);
  std::vector<std::thread> running;
  for (int i = 0; i < threads; ++i) {
    running.emplace_back([&, i] {
      start.arrive_and_wait();
      work(i);
    });
  }
  for (auto& thread : running) thread.join();
}

TEST_P(ClusterTest, EitherInstanceAcceptsTheTicketAndSeesALogOutAtOnce) {
  StartBoth({});
  const auto on_a = a().Login("device-roaming");
  const auto on_b = b().Login("device-roaming");
  EXPECT_FALSE(on_b.new_account);
  for (const auto* ticket : {&on_a.session_ticket, &on_b.session_ticket}) {
    EXPECT_EQ(Account(a(), *ticket), 200);
    EXPECT_EQ(Account(b(), *ticket), 200);
  }
  const auto account = b().Get(std::string(api::kAccountPath), on_a.session_ticket);
  EXPECT_EQ(account.json["player_id"], on_a.account.player_id);

  // Logging out on B ends A's ticket on both at once; the player's other ticket stays good.
  const auto out = b().Post(std::string(api::kLogoutPath), json::object(), on_a.session_ticket);
  EXPECT_EQ(out.status, 200);
  EXPECT_EQ(out.json["logged_out"], true);
  for (const auto& http : {a(), b()}) {
    const auto refused = http.Get(std::string(api::kAccountPath), on_a.session_ticket);
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.error_code(), "invalid_ticket");
    EXPECT_EQ(Account(http, on_b.session_ticket), 200);
  }
  // A second log-out of the same ticket, or one without a ticket, is refused.
  EXPECT_EQ(
      a().Post(std::string(api::kLogoutPath), json::object(), on_a.session_ticket).error_code(),
      "invalid_ticket");
  EXPECT_EQ(a().Post(std::string(api::kLogoutPath), json::object()).error_code(), "missing_ticket");
  EXPECT_EQ(a().Get(std::string(api::kLogoutPath), on_b.session_ticket).status, 405);
}

TEST_P(ClusterTest, ExpiredSessionsAreClearedOncePerPeriodWhicheverInstanceRunsIt) {
  const std::vector<std::string> args = {"--ticket-lifetime", "1", "--session-cleanup-interval",
                                         "1"};
  StartBoth(args);
  std::vector<std::string> tickets;
  for (int i = 0; i < 4; ++i) {
    tickets.push_back(
        (i % 2 ? b() : a()).Login("device-short-" + std::to_string(i)).session_ticket);
  }
  // Expired on both within two seconds, then gone from the database.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  for (const auto& ticket : tickets) {
    EXPECT_EQ(a().Get(std::string(api::kAccountPath), ticket).status, 401);
    EXPECT_EQ(b().Get(std::string(api::kAccountPath), ticket).status, 401);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  for (const auto& ticket : tickets) {
    EXPECT_EQ(a().Get(std::string(api::kAccountPath), ticket).error_code(), "invalid_ticket");
  }

  // Each second is one period; every period that ran ran on one instance only.
  const auto periods = [](const BackendProcess& process) {
    std::ifstream log(process.log_path());
    const std::regex run(R"(delete-expired-sessions/1: period (\d+) run here)");
    std::set<std::string> found;
    std::smatch match;
    for (std::string line; std::getline(log, line);) {
      if (std::regex_search(line, match, run)) found.insert(match[1]);
    }
    return found;
  };
  const auto on_a = periods(backend());
  const auto on_b = periods(other());
  std::vector<std::string> both;
  std::set_intersection(on_a.begin(), on_a.end(), on_b.begin(), on_b.end(),
                        std::back_inserter(both));
  EXPECT_TRUE(both.empty()) << "periods run on both: " << both.size();
  EXPECT_GE(on_a.size() + on_b.size(), 3u);
}

TEST_P(ClusterTest, AChangeRetriedOnTheOtherInstanceCountsOnce) {
  StartBoth({"--threads", "8", "--max-requests-per-ticket", "0"});
  const auto ticket = a().Login("device-wallet").session_ticket;
  const auto first = Add(a(), ticket, 40, "pot-1");
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.json["replayed"], false);
  const auto retried = Add(b(), ticket, 40, "pot-1");
  EXPECT_EQ(retried.status, 200);
  EXPECT_EQ(retried.json["replayed"], true);
  EXPECT_EQ(retried.json["balance"], 1040);
  EXPECT_EQ(Add(b(), ticket, 41, "pot-1").error_code(), "idempotency_conflict");

  // Each key sent by four clients at once, two on each instance: applied once, and every
  // answer gives the balance right after that one change.
  constexpr int kKeys = 25;
  std::mutex mutex;
  std::map<int, std::set<std::int64_t>> balances;
  std::map<int, int> applied;
  for (int key = 0; key < kKeys; ++key) {
    AllAtOnce(4, [&](int i) {
      const auto reply = Add(i % 2 ? b() : a(), ticket, 10, "race-" + std::to_string(key));
      std::lock_guard lock(mutex);
      ASSERT_EQ(reply.status, 200) << reply.body;
      balances[key].insert(reply.json["balance"].get<std::int64_t>());
      if (reply.json["replayed"] == false) ++applied[key];
    });
  }
  for (int key = 0; key < kKeys; ++key) {
    EXPECT_EQ(applied[key], 1) << "key " << key;
    EXPECT_EQ(balances[key], (std::set<std::int64_t>{1040 + 10 * (key + 1)})) << "key " << key;
  }
  for (const auto& http : {a(), b()}) {
    EXPECT_EQ(http.Get(std::string(api::kCurrenciesPath), ticket).json["currencies"]["CN"],
              1040 + 10 * kKeys);
  }
}

TEST_P(ClusterTest, AFirstLoginRacingOnBothInstancesMakesOneAccount) {
  StartBoth({"--threads", "8", "--max-requests-per-address", "0"});
  constexpr int kLogins = 8;
  for (int device = 0; device < 3; ++device) {
    std::mutex mutex;
    std::vector<Reply> replies;
    AllAtOnce(kLogins, [&](int i) {
      auto reply = (i % 2 ? b() : a())
                       .Post(std::string(api::kGuestLoginPath),
                             {{"custom_id", "device-twin-" + std::to_string(device)}});
      std::lock_guard lock(mutex);
      replies.push_back(std::move(reply));
    });
    std::set<std::string> players;
    int new_accounts = 0;
    for (const auto& reply : replies) {
      ASSERT_EQ(reply.status, 200) << reply.body;
      players.insert(reply.json["account"]["player_id"].get<std::string>());
      if (reply.json["new_account"] == true) ++new_accounts;
      EXPECT_EQ(reply.json["currencies"]["CN"], 1000);
    }
    EXPECT_EQ(players.size(), 1u);
    EXPECT_EQ(new_accounts, 1);
  }
}

TEST_P(ClusterTest, InstancesStartingTogetherOnAnEmptyDatabaseMigrateItOnce) {
  const auto database = EmptyDatabase();
  std::vector<std::unique_ptr<BackendProcess>> started(3);
  std::mutex mutex;
  std::vector<std::string> failures;
  AllAtOnce(3, [&](int i) {
    try {
      started[i] = std::make_unique<BackendProcess>(
          database, folder() + "/together-" + std::to_string(i) + ".log");
    } catch (const std::exception& error) {
      std::lock_guard lock(mutex);
      failures.push_back(error.what());
    }
  });
  ASSERT_TRUE(failures.empty()) << failures.front();
  const auto ticket = TestClient(started[0]->port()).Login("device-early").session_ticket;
  for (const auto& process : started) EXPECT_EQ(Account(TestClient(process->port()), ticket), 200);
}

TEST_P(ClusterTest, TheWeeklyBoardStartsAfreshOnceWithBothInstancesUp) {
  const auto probe = a().Login("device-clock").session_ticket;
  const std::int64_t resets_at = Board(a(), probe, "WeeklyLeaderboard").json["resets_at"];
  const std::int64_t system_now = std::time(nullptr);
  const auto at = [&](std::int64_t offset) {
    return std::vector<std::string>{"--test-clock-offset",
                                    std::to_string(resets_at + offset - system_now),
                                    "--top-cache-ms",
                                    "0",
                                    "--max-requests-per-ticket",
                                    "0"};
  };
  // A minute before the week ends, a player on each instance.
  StartBoth(at(-60));
  const auto alice = a().Login("device-alice").session_ticket;
  const auto bob = b().Login("device-bob").session_ticket;
  ASSERT_EQ(Submit(a(), alice, "WeeklyLeaderboard", 300).status, 200);
  ASSERT_EQ(Submit(b(), bob, "WeeklyLeaderboard", 100).status, 200);
  const auto last_week = Board(b(), bob, "WeeklyLeaderboard");
  EXPECT_EQ(last_week.json, Board(a(), alice, "WeeklyLeaderboard").json);
  ASSERT_EQ(last_week.json["entries"].size(), 2u);
  const std::int64_t week = last_week.json["version"];

  // The week turns on A first: a player scores on the new board there; B, coming into the new
  // week after it, finds that board as it is and does not start another.
  StartBackend(at(60));
  const auto carol = a().Login("device-carol").session_ticket;
  ASSERT_EQ(Submit(a(), carol, "WeeklyLeaderboard", 50).status, 200);
  StartBoth(at(61));
  ASSERT_EQ(Submit(b(), bob, "WeeklyLeaderboard", 70).status, 200);
  for (const auto& http : {a(), b()}) {
    const auto fresh = Board(http, bob, "WeeklyLeaderboard");
    EXPECT_EQ(fresh.json["version"], week + 1);
    EXPECT_EQ(fresh.json["resets_at"], resets_at + 7 * 24 * 3600);
    ASSERT_EQ(fresh.json["entries"].size(), 2u);
    EXPECT_EQ(fresh.json["entries"][0]["value"], 70);
    EXPECT_EQ(fresh.json["entries"][1]["value"], 50);
    // Last week's board stays as it ended, the same from both.
    const auto old = Board(http, bob, "WeeklyLeaderboard", "?version=" + std::to_string(week));
    EXPECT_EQ(old.json["entries"], last_week.json["entries"]);
  }
}

TEST_P(ClusterTest, InstancesTellTheTimeByTheDatabaseWhenTheirMachinesClocksDiffer) {
  // B's machine clock a week fast: by its own clock its board would be next week's.
  StartBackend({"--top-cache-ms", "0"});
  StartOther({"--test-machine-clock-skew", std::to_string(7 * 24 * 3600)});
  const auto on_a = a().Login("device-clock-a");
  const auto on_b = b().Login("device-clock-b");
  EXPECT_NEAR(on_b.ticket_expires_at, on_a.ticket_expires_at, 5);
  const auto board_a = Board(a(), on_a.session_ticket, "WeeklyLeaderboard");
  const auto board_b = Board(b(), on_b.session_ticket, "WeeklyLeaderboard");
  EXPECT_EQ(board_b.json["version"], board_a.json["version"]);
  EXPECT_EQ(board_b.json["resets_at"], board_a.json["resets_at"]);
  // What B takes in lands on the board A shows.
  ASSERT_EQ(Submit(b(), on_b.session_ticket, "WeeklyLeaderboard", 30).status, 200);
  EXPECT_EQ(Board(a(), on_a.session_ticket, "WeeklyLeaderboard").json["entries"].size(), 1u);
}

TEST_P(ClusterTest, BothInstancesReadTheSameLeaderboards) {
  // The top is kept for 300 ms per instance; what the other instance wrote shows after that.
  StartBoth({"--top-cache-ms", "300", "--max-requests-per-ticket", "0"});
  std::vector<std::string> tickets;
  for (int i = 0; i < 12; ++i) {
    const auto& http = i % 2 ? b() : a();
    tickets.push_back(http.Login("device-board-" + std::to_string(i)).session_ticket);
    ASSERT_EQ(Submit(http, tickets.back(), "HighScoreLeaderboard", 100 + (i * 37) % 11).status,
              200);
  }
  const auto same_from_both = [&](const std::string& ticket, const std::string& query) {
    const auto from_a = Board(a(), ticket, "HighScoreLeaderboard", query);
    const auto from_b = Board(b(), ticket, "HighScoreLeaderboard", query);
    ASSERT_EQ(from_a.status, 200);
    EXPECT_EQ(from_a.json, from_b.json) << query;
  };
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  same_from_both(tickets[0], "?count=100");
  for (const auto* query : {"/around-me?count=5", "/around-me?count=1"}) {
    for (const auto& ticket : tickets) same_from_both(ticket, query);
  }
  // A new best on A while B holds its top: B shows it once its copy is out of date.
  ASSERT_EQ(Submit(a(), tickets[3], "HighScoreLeaderboard", 5000).status, 200);
  same_from_both(tickets[3], "/around-me?count=3");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  same_from_both(tickets[0], "?count=100");
  EXPECT_EQ(Board(b(), tickets[0], "HighScoreLeaderboard").json["entries"][0]["value"], 5000);
}

BLUFF_BACKEND_ENGINES(ClusterTest);

}  // namespace
}  // namespace backend::testing
