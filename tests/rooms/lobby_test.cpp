/*
 * Checks which rooms a lobby offers to a random joiner and which it merely lists. The first test
 * puts single listings through Matches; the others drive an in-memory lobby through Publish,
 * Update, Withdraw, FindRandom and List. Each of these builds its own lobby, so no room carries
 * over, and the order of its Publish calls matters because the oldest room is expected first.
 */
#include <gtest/gtest.h>

#include "rooms/server/lobby.h"
#include "table_listing.h"

namespace rooms::server {
namespace {

using testing::TableListing;

TEST(LobbyMatches, OpenVisibleNotFullAndThroughTheFilter) {
  const RandomJoinFilter four{{{"MaxPlayers", 4}}, 4};
  struct Case {
    const char* what;
    RoomListing room;
    RandomJoinFilter filter;
    bool matches;
  };
  RoomListing closed = TableListing("c", 4);
  closed.open = false;
  RoomListing hidden = TableListing("h", 4);
  hidden.visible = false;
  RoomListing unpublished = TableListing("u", 4);
  // Only the published properties go; the maximum of 4 still fits, so the mismatch must come from
  // the missing property.
  unpublished.published.clear();
  const std::vector<Case> cases = {
      {"fits", TableListing("a", 4), four, true},
      {"full", TableListing("a", 4, 4), four, false},
      {"closed", closed, four, false},
      {"hidden", hidden, four, false},
      {"other size", TableListing("a", 3), four, false},
      {"property not published", unpublished, four, false},
      {"property differs, maximum same", TableListing("a", 4), {{{"MaxPlayers", 3}}, 4}, false},
      {"empty filter", TableListing("a", 2), {}, true},
      {"only the maximum", TableListing("a", 2), {{}, 2}, true},
  };
  for (const auto& test : cases)
    EXPECT_EQ(Matches(test.room, test.filter), test.matches) << test.what;
}

TEST(InMemoryLobby, NamesAreUniquePerVersionTag) {
  auto lobby = MakeInMemoryLobby();
  EXPECT_TRUE(lobby->Publish("v1", TableListing("1234", 2)));
  // A different size does not help: the name is already taken under this tag. The refused room is
  // not counted either, hence two rooms below.
  EXPECT_FALSE(lobby->Publish("v1", TableListing("1234", 4)));
  EXPECT_TRUE(lobby->Publish("v2", TableListing("1234", 2)));
  EXPECT_EQ(lobby->RoomCount(), 2u);
  lobby->Withdraw("v1", "1234");
  EXPECT_TRUE(lobby->Publish("v1", TableListing("1234", 4)));
}

TEST(InMemoryLobby, RandomJoinPicksTheLongestWaitingFitAndHonoursExclusions) {
  auto lobby = MakeInMemoryLobby();
  const RandomJoinFilter three{{{"MaxPlayers", 3}}, 3};
  ASSERT_TRUE(lobby->Publish("v", TableListing("four", 4)));
  ASSERT_TRUE(lobby->Publish("v", TableListing("old", 3)));
  ASSERT_TRUE(lobby->Publish("v", TableListing("new", 3)));
  ASSERT_TRUE(lobby->Publish("other-tag", TableListing("elsewhere", 3)));
  // "four" was published earlier but has the wrong size, so the oldest room that fits is "old".
  EXPECT_EQ(lobby->FindRandom("v", three, {}), "old");
  EXPECT_EQ(lobby->FindRandom("v", three, {"old"}), "new");
  EXPECT_EQ(lobby->FindRandom("v", three, {"old", "new"}), std::nullopt);

  lobby->Update("v", TableListing("old", 3, 3));  // filled up
  EXPECT_EQ(lobby->FindRandom("v", three, {}), "new");
  lobby->Withdraw("v", "new");
  EXPECT_EQ(lobby->FindRandom("v", three, {}), std::nullopt);
  EXPECT_EQ(lobby->FindRandom("nobody", three, {}), std::nullopt);
}

TEST(InMemoryLobby, ListShowsVisibleRoomsOldestFirst) {
  auto lobby = MakeInMemoryLobby();
  for (const char* name : {"a", "b", "c", "d"})
    ASSERT_TRUE(lobby->Publish("v", TableListing(name, 2)));
  RoomListing hidden = TableListing("b", 2);
  hidden.visible = false;
  // An update replaces the listing in place, so "c" still comes before "d" after its own update.
  lobby->Update("v", hidden);
  RoomListing closed = TableListing("c", 2);
  closed.open = false;  // closed rooms are still listed, only not joinable
  lobby->Update("v", closed);
  const auto listed = lobby->List("v", 10);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].name, "a");
  EXPECT_EQ(listed[1].name, "c");
  EXPECT_FALSE(listed[1].open);
  EXPECT_EQ(listed[2].name, "d");
  // Three rooms are visible, so the limit of 2 is what cuts the list.
  EXPECT_EQ(lobby->List("v", 2).size(), 2u);
}

}  // namespace
}  // namespace rooms::server
