// Whole online matches between headless game clients through a real bluff-rooms on an ephemeral
// loopback port: every client's table must agree with every other's after every move, and the
// match must reach its result on all of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "online_client.h"
#include "rooms/server_process.h"

namespace bluff::testing {
namespace {

class OnlineMatchTest : public ::testing::Test {
 protected:
  // Clients that enter one after another (the first opens the table).
  void Join(int count, int seats, int stake = 100) {
    for (int i = 0; i < count; ++i) {
      ClientOptions options;
      options.name = "P" + std::to_string(clients_.size() + 1);
      options.port = server_.port();
      options.seats = seats;
      options.stake = stake;
      options.seed = 100 + clients_.size();
      clients_.push_back(std::make_unique<OnlineClient>(options));
      // The next one comes once this one sits at a table.
      OnlineClient& last = *clients_.back();
      ASSERT_TRUE(PumpUntil(
          All(), [&] { return last.Get<bool>([&] { return last.rooms().InRoom(); }); }, 20000))
          << options.name << " never reached a table";
    }
  }
  std::vector<OnlineClient*> All() {
    std::vector<OnlineClient*> all;
    for (auto& c : clients_) all.push_back(c.get());
    return all;
  }
  bool Everyone(const std::function<bool(OnlineClient&)>& test) {
    for (auto& c : clients_)
      if (!c->Get<bool>([&] { return test(*c); })) return false;
    return true;
  }
  void ExpectAgreement() {
    const auto digest = clients_[0]->Get<uint64_t>([&] { return Digest(*clients_[0]); });
    for (auto& c : clients_) {
      c->Do([&] {
        const online::DigestCheck& check = c->rooms().digests();
        // Every move of every other table was compared with this one's (the last may still be
        // on its way).
        const long long others = static_cast<long long>(clients_.size()) - 1;
        EXPECT_GE(check.comparisons(), (c->game().movesPlayed() - 1) * others) << c->options().name;
        EXPECT_EQ(check.divergences(), 0) << c->options().name << ": " << check.firstDivergence();
        EXPECT_TRUE(c->rooms().refusals().empty())
            << c->options().name << ": " << c->rooms().refusals().front();
        const auto& counts = c->rooms().queue().counts();
        EXPECT_EQ(counts.repeatedCompletions, 0);
        EXPECT_EQ(Digest(*c), digest) << c->options().name;
        // A whole match: the deal and many moves, each compared.
        EXPECT_GT(c->game().movesPlayed(), 10);
        EXPECT_TRUE(c->game().table().Over());
        std::printf("%s: %d moves, %lld comparisons, %zu jobs, %.0f s of game time\n",
                    c->options().name.c_str(), c->game().movesPlayed(), check.comparisons(),
                    c->rooms().jobsRun().size(), c->time());
      });
    }
  }
  static uint64_t Digest(OnlineClient& c) {
    rules::TableState play = c.game().table();
    play.stakes = {};
    return play.Digest();
  }

  rooms::testing::ServerProcess server_;
  std::vector<std::unique_ptr<OnlineClient>> clients_;
};

TEST_F(OnlineMatchTest, TwoSeatsPlayToTheResultWithEqualTablesAfterEveryMove) {
  Join(2, 2);
  ASSERT_TRUE(PumpUntil(All(), [&] {
    return Everyone([](OnlineClient& c) { return c.game().IsResultDeclared(); });
  })) << "no result";
  ExpectAgreement();
  // The seats sit where they joined: the table's creator first, and it is the master.
  EXPECT_EQ(clients_[0]->Get<int>([&] { return ToInt(clients_[0]->game().localSeat()); }), 0);
  EXPECT_EQ(clients_[1]->Get<int>([&] { return ToInt(clients_[1]->game().localSeat()); }), 1);
  EXPECT_TRUE(clients_[0]->Get<bool>([&] { return clients_[0]->rooms().IsMasterClient(); }));
}

}  // namespace
}  // namespace bluff::testing
