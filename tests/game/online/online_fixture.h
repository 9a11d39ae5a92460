#pragma once
// A real bluff-rooms on an ephemeral loopback port and the game clients of a test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online_client.h"
#include "rooms/server_process.h"

namespace bluff::testing {

class OnlineTest : public ::testing::Test {
 protected:
  // A client that starts matchmaking; with `waitForTable` the test goes on once it sits at one.
  OnlineClient& Add(int seats, bool waitForTable = true, bool autoPlay = true, int stake = 100) {
    ClientOptions options;
    options.name = "P" + std::to_string(clients_.size() + 1);
    options.port = server_.port();
    options.seats = seats;
    options.stake = stake;
    options.seed = 100 + clients_.size();
    options.autoPlay = autoPlay;
    clients_.push_back(std::make_unique<OnlineClient>(options));
    OnlineClient& client = *clients_.back();
    if (waitForTable) {
      EXPECT_TRUE(PumpUntil(
          All(), [&] { return Is(client, [&] { return client.rooms().InRoom(); }); }, 20000))
          << options.name << " never reached a table";
    }
    return client;
  }
  void Join(int count, int seats) {
    for (int i = 0; i < count; ++i) Add(seats);
  }
  std::vector<OnlineClient*> All() {
    std::vector<OnlineClient*> all;
    for (auto& c : clients_)
      if (c) all.push_back(c.get());
    return all;
  }
  static bool Is(OnlineClient& c, const std::function<bool()>& test) { return c.Get<bool>(test); }
  bool Everyone(const std::function<bool(OnlineClient&)>& test) {
    for (OnlineClient* c : All())
      if (!c->Get<bool>([&] { return test(*c); })) return false;
    return true;
  }
  bool PlayToResult(int rounds = 400000) {
    const bool over = PumpUntil(
        All(),
        [&] { return Everyone([](OnlineClient& c) { return c.game().IsResultDeclared(); }); },
        rounds);
    PumpUntil(
        All(), [] { return false; }, 100);  // the last digests arrive
    return over;
  }
  static int Seat(OnlineClient& c) {
    return c.Get<int>([&] { return ToInt(c.game().localSeat()); });
  }
  static uint64_t Digest(OnlineClient& c) {
    rules::TableState play = c.game().table();
    play.stakes = {};
    return play.Digest();
  }
  // Every table equal to every other, compared after each move, and the match over.
  void ExpectAgreement(bool refusalsExpected = false) {
    std::vector<OnlineClient*> all = All();
    ASSERT_FALSE(all.empty());
    const auto digest = all[0]->Get<uint64_t>([&] { return Digest(*all[0]); });
    for (OnlineClient* c : all) {
      c->Do([&] {
        const online::DigestCheck& check = c->rooms().digests();
        // Every move of every other table was compared with this one's (the last may still be
        // on its way).
        const long long others = c->rooms().InRoom() ? static_cast<long long>(all.size()) - 1 : 0;
        EXPECT_GE(check.comparisons(), (c->game().movesPlayed() - 1) * others) << c->options().name;
        EXPECT_EQ(check.divergences(), 0) << c->options().name << ": " << check.firstDivergence();
        if (!refusalsExpected) {
          EXPECT_TRUE(c->rooms().refusals().empty())
              << c->options().name << ": " << c->rooms().refusals().front();
        }
        EXPECT_EQ(c->rooms().queue().counts().repeatedCompletions, 0);
        EXPECT_EQ(Digest(*c), digest) << c->options().name;
        EXPECT_GT(c->game().movesPlayed(), 4);
        EXPECT_TRUE(c->game().table().Over());
      });
    }
  }

  rooms::testing::ServerProcess server_;
  std::vector<std::unique_ptr<OnlineClient>> clients_;
};

}  // namespace bluff::testing
