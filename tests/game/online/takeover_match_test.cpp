// Leaves and resyncs in whole online matches through a real bluff-rooms: a seat whose player
// left (the master too) is played by a computer substitute to the result, and a client back
// from the background rebuilds its table from the master's snapshot; the clients that stay agree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "online_client.h"
#include "rooms/server_process.h"

namespace bluff::testing {
namespace {

class TakeoverMatchTest : public ::testing::Test {
 protected:
  // `seats` clients at one table, its match begun on each.
  void Seat(int seats) {
    for (int i = 0; i < seats; ++i) {
      ClientOptions options;
      options.name = "S" + std::to_string(i + 1);
      options.port = server_.port();
      options.seats = seats;
      options.seed = 500 + static_cast<std::uint64_t>(i);
      clients_.push_back(std::make_unique<OnlineClient>(options));
      left_.push_back(false);
      // One at a time, so that the seats follow the joins.
      OnlineClient& last = *clients_.back();
      ASSERT_TRUE(PumpUntil(
          Staying(), [&] { return last.Get<bool>([&] { return last.rooms().InRoom(); }); }, 20000));
    }
    ASSERT_TRUE(PumpUntil(Staying(), [&] {
      return Each(
          [](OnlineClient& c) { return c.game().mIsInMatch && c.game().movesPlayed() >= 4; });
    }));
  }
  std::vector<OnlineClient*> Staying() {
    std::vector<OnlineClient*> staying;
    for (size_t i = 0; i < clients_.size(); ++i)
      if (!left_[i]) staying.push_back(clients_[i].get());
    return staying;
  }
  bool Each(const std::function<bool(OnlineClient&)>& test) {
    for (OnlineClient* c : Staying())
      if (!c->Get<bool>([&] { return test(*c); })) return false;
    return true;
  }
  void Leave(size_t index) {
    clients_[index]->Stop();
    left_[index] = true;
  }
  void PlayToTheResult() {
    ASSERT_TRUE(PumpUntil(Staying(), [&] {
      return Each([](OnlineClient& c) { return c.game().IsResultDeclared(); });
    })) << "no result";
  }
  // Every staying client: no divergence logged, no peer message refused, the same table.
  void ExpectAgreement() {
    std::vector<uint64_t> digests;
    for (OnlineClient* c : Staying())
      c->Do([&] {
        EXPECT_EQ(c->rooms().digests().divergences(), 0)
            << c->options().name << ": " << c->rooms().digests().firstDivergence();
        EXPECT_TRUE(c->rooms().refusals().empty())
            << c->options().name << ": " << c->rooms().refusals().front();
        rules::TableState play = c->game().table();
        play.stakes = {};
        digests.push_back(play.Digest());
      });
    for (uint64_t digest : digests) EXPECT_EQ(digest, digests.front());
  }
  bool SubstituteEverywhere(Turn seat) {
    return Each([seat](OnlineClient& c) {
      return c.game().IsSubstituteAt(c.game().PositionIndexOf(seat));
    });
  }

  rooms::testing::ServerProcess server_;
  std::vector<std::unique_ptr<OnlineClient>> clients_;
  std::vector<bool> left_;
};

TEST_F(TakeoverMatchTest, ThreeSeatsALeaverIsPlayedByTheMastersComputerToTheResult) {
  Seat(3);
  Leave(2);
  ASSERT_TRUE(PumpUntil(
      Staying(), [&] { return SubstituteEverywhere(Turn::Turn3); }, 20000));
  PlayToTheResult();
  ExpectAgreement();
}

TEST_F(TakeoverMatchTest, TwoSeatsTheOneLeftPlaysTheComputerToTheResult) {
  Seat(2);
  Leave(0);  // the master
  ASSERT_TRUE(PumpUntil(
      Staying(), [&] { return Each([](OnlineClient& c) { return c.game().IsAIMode(); }); }, 20000));
  PlayToTheResult();
  OnlineClient& left = *clients_[1];
  EXPECT_TRUE(left.Get<bool>([&] { return left.game().table().Over(); }));
  EXPECT_TRUE(left.Get<bool>([&] { return left.rooms().refusals().empty(); }));
  EXPECT_GT(left.Get<long long>([&] {
    const AIManager::Moves& m = left.game().scene().mAIManager->moves();
    return m.lays + m.calls + m.passes;
  }),
            0);  // the opponent's seat was played, not only timed out
}

TEST_F(TakeoverMatchTest, TheMasterLeavingHandsTheSubstitutesToTheNewMaster) {
  Seat(3);
  Leave(0);
  ASSERT_TRUE(PumpUntil(
      Staying(),
      [&] {
        return SubstituteEverywhere(Turn::Turn1) &&
               Each([](OnlineClient& c) { return c.rooms().PlayerCount() == 2; });
      },
      20000));
  int masters = 0;
  for (OnlineClient* c : Staying())
    masters += c->Get<bool>([&] { return c->rooms().IsMasterClient(); });
  EXPECT_EQ(masters, 1);
  PlayToTheResult();
  ExpectAgreement();
}

TEST_F(TakeoverMatchTest, AClientBackFromTheBackgroundResyncsFromTheMastersSnapshot) {
  Seat(3);
  OnlineClient& away = *clients_[2];
  away.Do([&] { away.rooms().OnApplicationPause(true); });
  // The others go on for half a second of game time without it.
  std::vector<OnlineClient*> others = {clients_[0].get(), clients_[1].get()};
  PumpUntil(
      others, [] { return false; }, 30);
  away.Do([&] { away.rooms().OnApplicationPause(false); });
  ASSERT_TRUE(PumpUntil(
      Staying(),
      [&] {
        return away.Get<bool>([&] {
          for (const std::string& job : away.rooms().jobsRun())
            if (job.rfind("LatestState$", 0) == 0) return true;
          return false;
        });
      },
      20000))
      << "no snapshot came";
  PlayToTheResult();
  ExpectAgreement();
}

}  // namespace
}  // namespace bluff::testing
