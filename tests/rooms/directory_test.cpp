// The Redis room directory on its own, against a real redis-server: how a random join counts
// seats, hands them over to the hosting node's count, waits for a table being opened, and
// passes over rooms of nodes that are gone.
#include <gtest/gtest.h>

#include "redis_process.h"
#include "rooms/directory/redis_lobby.h"
#include "table_listing.h"

namespace rooms::directory {
namespace {

using server::RandomJoinFilter;
using server::RandomMatch;
using server::RoomListing;

constexpr const char* kTag = "directory_test";

using testing::TableListing;

RandomJoinFilter Seats(int seats) {
  RandomJoinFilter filter;
  filter.max_players = seats;
  filter.expected["MaxPlayers"] = seats;
  return filter;
}

class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing::RedisProcess::FindBinary().empty()) {
      GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
    }
    redis_ = std::make_unique<testing::RedisProcess>();
    for (int i = 0; i < 2; ++i) {
      DirectorySettings settings;
      settings.redis = RedisAddress{"127.0.0.1", redis_->port()};
      settings.node_id = "n" + std::to_string(i);
      // Renewed every 20 s: a test that takes a heartbeat away has the time to look.
      settings.heartbeat_ttl = std::chrono::seconds(60);
      nodes_.push_back(std::make_unique<RedisLobby>(settings));
      nodes_.back()->Start("127.0.0.1:" + std::to_string(5000 + i));
    }
  }

  RandomMatch Match(int node, int seats, const std::string& who) {
    return nodes_[node]->MatchRandom(kTag, Seats(seats), {}, who);
  }

  std::unique_ptr<testing::RedisProcess> redis_;
  std::vector<std::unique_ptr<RedisLobby>> nodes_;
};

TEST_F(DirectoryTest, ASeatIsCountedFromTheMatchUntilTheHostingNodeCountsItsMember) {
  ASSERT_TRUE(nodes_[0]->Publish(kTag, TableListing("t", 3, 1)));
  const RandomMatch first = Match(1, 3, "a");
  ASSERT_EQ(first.kind, RandomMatch::Kind::kRoom);
  EXPECT_EQ(first.room, "t");
  EXPECT_EQ(first.node.id, "n0");
  EXPECT_EQ(first.node.address, "127.0.0.1:5000");
  const RandomMatch second = Match(1, 3, "b");
  ASSERT_EQ(second.kind, RandomMatch::Kind::kRoom) << "one seat was still free";
  // Both seats are counted: the next joiner is told to open a table (on the emptier node).
  const RandomMatch third = Match(0, 3, "c");
  EXPECT_EQ(third.kind, RandomMatch::Kind::kNone);
  EXPECT_EQ(third.node.id, "n1");
  // While c opens it, others with the same filter wait for it.
  EXPECT_EQ(Match(0, 3, "d").kind, RandomMatch::Kind::kWait);

  // The first joiner sits down: its claim becomes a member, not a second seat.
  nodes_[0]->UpdateSeated(kTag, TableListing("t", 3, 2), first.claim);
  EXPECT_EQ(Match(0, 3, "d").kind, RandomMatch::Kind::kWait) << "t is still full";
  // The second never comes and its claim is given back: the seat is free again.
  nodes_[0]->ReleaseClaim(kTag, "t", second.claim);
  const RandomMatch again = Match(0, 3, "d");
  ASSERT_EQ(again.kind, RandomMatch::Kind::kRoom);
  EXPECT_EQ(again.room, "t");

  // The table c opens takes the waiters, and a table of another size is no match.
  ASSERT_TRUE(nodes_[1]->Publish(kTag, TableListing("u", 3, 1)));
  const RandomMatch after = Match(0, 3, "e");
  ASSERT_EQ(after.kind, RandomMatch::Kind::kRoom);
  EXPECT_EQ(after.room, "u");
  EXPECT_EQ(Match(0, 4, "f").kind, RandomMatch::Kind::kNone);
}

TEST_F(DirectoryTest, NamesAreUniqueAcrossNodesUntilTheRoomGoes) {
  ASSERT_TRUE(nodes_[0]->Publish(kTag, TableListing("4321", 2, 0)));
  EXPECT_FALSE(nodes_[1]->Publish(kTag, TableListing("4321", 2, 0)));
  EXPECT_FALSE(nodes_[0]->Publish(kTag, TableListing("4321", 2, 0)));
  ASSERT_TRUE(nodes_[1]->Locate(kTag, "4321").has_value());
  EXPECT_EQ(nodes_[1]->Locate(kTag, "4321")->id, "n0");
  EXPECT_EQ(nodes_[1]->List(kTag, 10).size(), 1u);
  nodes_[0]->Withdraw(kTag, "4321");
  EXPECT_FALSE(nodes_[1]->Locate(kTag, "4321").has_value());
  EXPECT_TRUE(nodes_[1]->Publish(kTag, TableListing("4321", 2, 0)));
}

TEST_F(DirectoryTest, RoomsOfANodeWhoseHeartbeatIsGoneAreNoMatchEvenBeforeTheyAreReaped) {
  ASSERT_TRUE(nodes_[0]->Publish(kTag, TableListing("old", 4, 1)));
  ASSERT_TRUE(nodes_[1]->Publish(kTag, TableListing("new", 4, 1)));
  // As if n0's heartbeat had expired.
  redis_->pool().Command({"DEL", "bluff:node:n0"});
  const RandomMatch match = Match(1, 4, "a");
  ASSERT_EQ(match.kind, RandomMatch::Kind::kRoom);
  EXPECT_EQ(match.room, "new");
  EXPECT_FALSE(nodes_[1]->Locate(kTag, "old").has_value());
  ASSERT_EQ(nodes_[1]->List(kTag, 10).size(), 1u);
  EXPECT_EQ(nodes_[1]->List(kTag, 10)[0].name, "new");
  EXPECT_FALSE(nodes_[1]->Publish(kTag, TableListing("old", 4, 0)))
      << "its name is held until reaped";
  nodes_[0]->Stop();  // reaps what it left
  EXPECT_TRUE(nodes_[1]->Publish(kTag, TableListing("old", 4, 0))) << "its names are free";
}

}  // namespace
}  // namespace rooms::directory
