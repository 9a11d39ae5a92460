#include <gtest/gtest.h>

#include "rooms/server/lobby.h"

namespace rooms::server {
namespace {

RoomListing Table(const std::string& name, int seats, int players = 1) {
  RoomListing listing;
  listing.name = name;
  listing.max_players = seats;
  listing.player_count = players;
  listing.published["MaxPlayers"] = seats;
  return listing;
}

TEST(LobbyMatches, OpenVisibleNotFullAndThroughTheFilter) {
  const RandomJoinFilter four{{{"MaxPlayers", 4}}, 4};
  struct Case {
    const char* what;
    RoomListing room;
    RandomJoinFilter filter;
    bool matches;
  };
  RoomListing closed = Table("c", 4);
  closed.open = false;
  RoomListing hidden = Table("h", 4);
  hidden.visible = false;
  RoomListing unpublished = Table("u", 4);
  unpublished.published.clear();
  const std::vector<Case> cases = {
      {"fits", Table("a", 4), four, true},
      {"full", Table("a", 4, 4), four, false},
      {"closed", closed, four, false},
      {"hidden", hidden, four, false},
      {"other size", Table("a", 3), four, false},
      {"property not published", unpublished, four, false},
      {"property differs, maximum same", Table("a", 4), {{{"MaxPlayers", 3}}, 4}, false},
      {"empty filter", Table("a", 2), {}, true},
      {"only the maximum", Table("a", 2), {{}, 2}, true},
  };
  for (const auto& test : cases)
    EXPECT_EQ(Matches(test.room, test.filter), test.matches) << test.what;
}

TEST(InMemoryLobby, NamesAreUniquePerVersionTag) {
  auto lobby = MakeInMemoryLobby();
  EXPECT_TRUE(lobby->Publish("v1", Table("1234", 2)));
  EXPECT_FALSE(lobby->Publish("v1", Table("1234", 4)));
  EXPECT_TRUE(lobby->Publish("v2", Table("1234", 2)));
  EXPECT_EQ(lobby->RoomCount(), 2u);
  lobby->Withdraw("v1", "1234");
  EXPECT_TRUE(lobby->Publish("v1", Table("1234", 4)));
}

TEST(InMemoryLobby, RandomJoinPicksTheLongestWaitingFitAndHonoursExclusions) {
  auto lobby = MakeInMemoryLobby();
  const RandomJoinFilter three{{{"MaxPlayers", 3}}, 3};
  ASSERT_TRUE(lobby->Publish("v", Table("four", 4)));
  ASSERT_TRUE(lobby->Publish("v", Table("old", 3)));
  ASSERT_TRUE(lobby->Publish("v", Table("new", 3)));
  ASSERT_TRUE(lobby->Publish("other-tag", Table("elsewhere", 3)));
  EXPECT_EQ(lobby->FindRandom("v", three, {}), "old");
  EXPECT_EQ(lobby->FindRandom("v", three, {"old"}), "new");
  EXPECT_EQ(lobby->FindRandom("v", three, {"old", "new"}), std::nullopt);

  lobby->Update("v", Table("old", 3, 3));  // filled up
  EXPECT_EQ(lobby->FindRandom("v", three, {}), "new");
  lobby->Withdraw("v", "new");
  EXPECT_EQ(lobby->FindRandom("v", three, {}), std::nullopt);
  EXPECT_EQ(lobby->FindRandom("nobody", three, {}), std::nullopt);
}

TEST(InMemoryLobby, ListShowsVisibleRoomsOldestFirst) {
  auto lobby = MakeInMemoryLobby();
  for (const char* name : {"a", "b", "c", "d"}) ASSERT_TRUE(lobby->Publish("v", Table(name, 2)));
  RoomListing hidden = Table("b", 2);
  hidden.visible = false;
  lobby->Update("v", hidden);
  RoomListing closed = Table("c", 2);
  closed.open = false;  // closed rooms are still listed, only not joinable
  lobby->Update("v", closed);
  const auto listed = lobby->List("v", 10);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].name, "a");
  EXPECT_EQ(listed[1].name, "c");
  EXPECT_FALSE(listed[1].open);
  EXPECT_EQ(listed[2].name, "d");
  EXPECT_EQ(lobby->List("v", 2).size(), 2u);
}

}  // namespace
}  // namespace rooms::server
