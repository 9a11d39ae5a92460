// The master client: lowest remaining actor, re-elected on leave, handed over on request;
// and the entered/left events that go with it.
#include <algorithm>

#include "rooms_fixture.h"

namespace rooms::testing {
namespace {

class MasterTest : public RoomsTest {
 protected:
  void SetUp() override {
    StartServer();
    for (const char* nick : {"Turn1", "Turn2", "Turn3"}) {
      players_.push_back(Connect(nick));
      ASSERT_TRUE(players_.back());
      ASSERT_TRUE(JoinOrCreateTable(*players_.back(), 4));
    }
    // Every player has heard of every join, not only the first one.
    ASSERT_TRUE(PumpUntil(All(), [&] {
      return std::all_of(players_.begin(), players_.end(),
                         [](const auto& p) { return p->client.player_count() == 3; });
    }));
  }

  std::vector<TestClient*> All() const {
    std::vector<TestClient*> out;
    for (const auto& p : players_) {
      if (p) out.push_back(p.get());
    }
    return out;
  }

  std::vector<std::unique_ptr<TestClient>> players_;
};

TEST_P(MasterTest, EnteredEventsArriveInJoinOrder) {
  const auto& first = players_[0]->events.events;
  const auto entered2 = std::find(first.begin(), first.end(), "entered 2 Turn2");
  const auto entered3 = std::find(first.begin(), first.end(), "entered 3 Turn3");
  ASSERT_NE(entered2, first.end());
  ASSERT_NE(entered3, first.end());
  EXPECT_LT(entered2, entered3);
  EXPECT_TRUE(players_[1]->events.Has("entered 3 Turn3"));
  EXPECT_FALSE(players_[2]->events.HasPrefix("entered"));  // it saw the others in the room state
  EXPECT_EQ(players_[2]->client.room()->players.size(), 3u);
}

TEST_P(MasterTest, MasterLeavingHandsTheRoleToTheLowestRemainingActor) {
  ASSERT_TRUE(players_[0]->client.IsMasterClient());
  players_[0]->client.Disconnect();
  players_[0].reset();
  ASSERT_TRUE(PumpUntil(
      All(),
      [&] { return players_[1]->events.Has("master 2") && players_[2]->events.Has("master 2"); }))
      << ::testing::PrintToString(players_[1]->events.events) << " / "
      << ::testing::PrintToString(players_[2]->events.events);
  for (auto* p : All()) {
    EXPECT_TRUE(p->events.Has("left 1 Turn1"));
    EXPECT_EQ(p->client.room()->master_actor, 2);
    EXPECT_EQ(p->client.player_count(), 2);
  }
  EXPECT_TRUE(players_[1]->client.IsMasterClient());
  EXPECT_FALSE(players_[2]->client.IsMasterClient());

  // A newcomer gets a fresh actor number; the master stays.
  auto late = Connect("late");
  ASSERT_TRUE(JoinOrCreateTable(*late, 4));
  EXPECT_EQ(late->client.local_actor(), 4);
  EXPECT_EQ(late->client.room()->master_actor, 2);

  // The master leaving by request is the same as a lost master.
  ASSERT_TRUE(players_[1]->client.LeaveRoom());
  ASSERT_TRUE(PumpUntil({players_[2].get(), late.get()}, [&] {
    return late->events.Has("master 3") && players_[2]->events.Has("master 3");
  }));
  EXPECT_TRUE(players_[2]->client.IsMasterClient());
  EXPECT_TRUE(players_[2]->events.Has("left 2 Turn2"));
}

TEST_P(MasterTest, HandOverOnRequest) {
  auto all = All();
  // The master hands over to the next player in join order, as a backgrounded master does.
  const Player* next = players_[0]->client.NextPlayer(players_[0]->client.local_actor());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->actor, 2);
  ASSERT_TRUE(players_[0]->client.SetMasterClient(next->actor));
  ASSERT_TRUE(PumpUntil(all, [&] {
    for (auto* p : all) {
      if (!p->events.Has("master 2")) return false;
    }
    return true;
  }));
  EXPECT_TRUE(players_[1]->client.IsMasterClient());
  EXPECT_FALSE(players_[0]->client.IsMasterClient());
  EXPECT_EQ(players_[2]->client.NextPlayer(3)->actor, 1);  // wraps round

  // Any player may ask; an unknown actor is refused with a reason.
  ASSERT_TRUE(players_[2]->client.SetMasterClient(99));
  ASSERT_TRUE(PumpUntil(all, [&] { return players_[2]->events.Has("error PLAYER_NOT_FOUND"); }));
  EXPECT_NE(players_[2]->events.last_error_message.find("99"), std::string::npos);
  ASSERT_TRUE(players_[2]->client.SetMasterClient(3));
  ASSERT_TRUE(PumpUntil(all, [&] {
    return players_[0]->events.Has("master 3") && players_[2]->events.Has("master 3");
  }));
  EXPECT_TRUE(players_[2]->client.IsMasterClient());
}

ROOMS_ON_EVERY_THREAD_COUNT(MasterTest);

}  // namespace
}  // namespace rooms::testing
