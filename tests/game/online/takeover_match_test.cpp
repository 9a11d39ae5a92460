// Leaves and resyncs in whole online matches through a real bluff-rooms: a seat whose player
// left (the master too) is played by a computer substitute to the result, and a client back
// from the background rebuilds its table from the master's snapshot; the clients that stay agree.
#include <string>
#include <vector>

#include "takeover_fixture.h"

namespace bluff::testing {
namespace {

class TakeoverMatchTest : public TakeoverMatch {};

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
  EXPECT_EQ(MasterCount(), 1);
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
