// Random matchmaking: tables of different sizes never mix, seats follow join order.
#include <algorithm>
#include <map>
#include <set>

#include "rooms_fixture.h"

namespace rooms::testing {
namespace {

class MatchmakingTest : public RoomsTest {
 protected:
  void SetUp() override { StartServer(); }
};

// The arrivals hold two players for size 2, three for size 3 and four for size 4, so each size
// fills exactly one table. A second room for a size would mean that its players were split.
TEST_P(MatchmakingTest, TablesOfTwoThreeAndFourSeatsAreKeptApartByMaxPlayers) {
  // Players arrive mixed; each looks for a table of its own size.
  const std::vector<int> arrivals = {4, 2, 3, 4, 2, 3, 4, 3, 4};
  std::vector<std::unique_ptr<TestClient>> clients;
  std::vector<TestClient*> all;
  for (std::size_t i = 0; i < arrivals.size(); ++i) {
    clients.push_back(Connect("p" + std::to_string(i)));
    ASSERT_TRUE(clients.back());
    // The plain pointers stay good while `clients` grows, because the vector moves the unique_ptrs
    // and not the clients they own.
    all.push_back(clients.back().get());
    ASSERT_TRUE(JoinOrCreateTable(*clients.back(), arrivals[i])) << "player " << i;
  }
  // Let every "entered" event arrive.
  ASSERT_TRUE(PumpUntil(all, [&] {
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
      // A client's count equals its table size only once the last player has sat down and that
      // client has heard of it.
      if (clients[i]->client.player_count() != arrivals[i]) return false;
    }
    return true;
  }));

  std::map<int, std::set<std::string>> rooms_by_size;
  for (std::size_t i = 0; i < arrivals.size(); ++i) {
    const RoomView* room = clients[i]->client.room();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->max_players, arrivals[i]);
    EXPECT_EQ(std::get<std::int32_t>(room->properties.at("MaxPlayers")), arrivals[i]);
    rooms_by_size[arrivals[i]].insert(room->name);
  }
  // Two checks are needed from here on. One name per size shows that no size was split; three
  // distinct names in total show that no two sizes ended up in the same room.
  ASSERT_EQ(rooms_by_size.size(), 3u);
  std::set<std::string> distinct;
  for (const auto& [size, names] : rooms_by_size) {
    EXPECT_EQ(names.size(), 1u) << "players of size " << size << " were split";
    distinct.insert(names.begin(), names.end());
  }
  EXPECT_EQ(distinct.size(), 3u) << "two table sizes shared a room";

  // In each room the players are in join order with actors 1..n, and the first is master.
  for (const auto& c : clients) {
    const RoomView* room = c->client.room();
    for (std::size_t k = 0; k < room->players.size(); ++k) {
      // Actors are numbered from 1 while the index starts at 0, so the player at index 2 must be
      // actor 3.
      EXPECT_EQ(room->players[k].actor, static_cast<int>(k) + 1);
    }
    EXPECT_EQ(room->master_actor, 1);
  }
  // The four-seat table: p0 came first, p3, p6 and p8 after it, with matching actor numbers.
  EXPECT_EQ(clients[0]->client.local_actor(), 1);
  EXPECT_TRUE(clients[0]->client.IsMasterClient());
  EXPECT_EQ(clients[3]->client.local_actor(), 2);
  EXPECT_EQ(clients[6]->client.local_actor(), 3);
  EXPECT_EQ(clients[8]->client.local_actor(), 4);
  EXPECT_FALSE(clients[8]->client.IsMasterClient());
  const auto& players = clients[0]->client.room()->players;
  EXPECT_EQ(players[1].nick_name, "p3");
  EXPECT_EQ(players[3].nick_name, "p8");
  EXPECT_TRUE(clients[0]->events.Has("entered 4 p8"));

  // The full table is no longer offered: a fifth four-seat player finds no match.
  auto late = Connect("late");
  RandomJoinFilter four;
  four.expected_properties["MaxPlayers"] = 4;
  four.expected_max_players = 4;
  ASSERT_TRUE(late->client.JoinRandomRoom(four));
  // The refusal arrives as an event, so the client has to be pumped before the outcome can be
  // read.
  ASSERT_TRUE(PumpUntil({late.get()}, [&] { return late->events.HasPrefix("random_failed"); }));
  EXPECT_TRUE(late->events.Has("random_failed NO_MATCH")) << late->events.events.back();
}

// One room of three seats stays open while a series of seekers tries different filters on it. A
// maximum of 0 sets no condition, and neither does an empty property map, but what is given must
// fit: property 3 with maximum 4 fails on the maximum, property 4 with maximum 3 on the property.
TEST_P(MatchmakingTest, FilterNeedsBothThePropertyAndTheMaximum) {
  auto host = Connect("host");
  RoomOptions options = TableOptions(3);
  options.properties["Stake"] = 50;  // not published: random join cannot filter on it
  ASSERT_TRUE(host->client.CreateRoom("", options));
  ASSERT_TRUE(PumpUntil({host.get()}, [&] { return host->client.InRoom(); }));

  struct Case {
    std::map<std::string, std::int32_t> expected;
    int max_players;
    bool finds;
  };
  const std::vector<Case> cases = {
      {{{"MaxPlayers", 3}}, 3, true},  {{{"MaxPlayers", 3}}, 0, true},  {{}, 3, true},
      {{{"MaxPlayers", 3}}, 4, false}, {{{"MaxPlayers", 4}}, 3, false}, {{{"Stake", 50}}, 0, false},
      {{{"Other", 1}}, 0, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A new client for each case starts with an empty event list; a "random_failed" left from an
    // earlier case would end the wait below too soon.
    auto seeker = Connect("seeker" + std::to_string(i));
    RandomJoinFilter filter{cases[i].expected, cases[i].max_players};
    ASSERT_TRUE(seeker->client.JoinRandomRoom(filter));
    ASSERT_TRUE(PumpUntil({seeker.get()}, [&] {
      return seeker->client.InRoom() || seeker->events.HasPrefix("random_failed");
    }));
    EXPECT_EQ(seeker->client.InRoom(), cases[i].finds) << "case " << i;
    if (seeker->client.InRoom()) {
      // The seat has to be given back. The host holds one of three, and three cases expect to get
      // in: without leaving, the first two would fill the table and the third would be turned
      // away.
      ASSERT_TRUE(seeker->client.LeaveRoom());
      ASSERT_TRUE(PumpUntil({seeker.get()}, [&] { return seeker->events.Has("left_room"); }));
    }
  }
}

TEST_P(MatchmakingTest, RoomWithoutPropertiesIsOnlyReachedByName) {
  auto host = Connect("host");
  // The maximum is set but no property is, so a filter that also names "MaxPlayers" cannot match,
  // even though the room has two seats and one is free.
  RoomOptions options;
  options.max_players = 2;
  ASSERT_TRUE(host->client.CreateRoom("4321", options));
  ASSERT_TRUE(PumpUntil({host.get()}, [&] { return host->client.InRoom(); }));

  auto seeker = Connect("seeker");
  RandomJoinFilter filter;
  filter.expected_properties["MaxPlayers"] = 2;
  filter.expected_max_players = 2;
  ASSERT_TRUE(seeker->client.JoinRandomRoom(filter));
  ASSERT_TRUE(PumpUntil({seeker.get()}, [&] { return seeker->events.HasPrefix("random_failed"); }));
  // The same connection is used again: a failed random join leaves the client able to join by
  // name.
  ASSERT_TRUE(seeker->client.JoinRoom("4321"));
  ASSERT_TRUE(PumpUntil({seeker.get()}, [&] { return seeker->client.InRoom(); }));
  EXPECT_EQ(seeker->client.room()->name, "4321");
  EXPECT_EQ(seeker->client.room()->max_players, 2);
}

class CrowdTest : public RoomsTest {
 protected:
  // Ten hosts and forty seekers connect from the same machine, so the limit per address must be at
  // least 50.
  void SetUp() override { StartServer({"--max-clients-per-address", "100"}); }
};

TEST_P(CrowdTest, ACrowdJoiningAtOnceFillsEverySeatAndNoMore) {
  // Ten tables of four wait; forty players ask for a random seat at the same moment. The
  // rooms are spread over the server's threads and the seekers move to them as they join.
  constexpr int kTables = 10;
  constexpr int kSeekers = 40;
  std::vector<std::unique_ptr<TestClient>> hosts;
  for (int i = 0; i < kTables; ++i) {
    hosts.push_back(Connect("host" + std::to_string(i)));
    ASSERT_TRUE(hosts.back());
    // CreateRoom gives each host a table of its own; a random join could seat several hosts
    // together and leave fewer than ten tables.
    ASSERT_TRUE(hosts.back()->client.CreateRoom("", TableOptions(4)));
  }
  std::vector<TestClient*> all;
  for (auto& host : hosts) all.push_back(host.get());
  // All tables must exist before the first seeker asks, or a seeker could rightly be told that
  // there is no match and the seat count below would be wrong.
  ASSERT_TRUE(PumpUntil(all, [&] {
    return std::all_of(hosts.begin(), hosts.end(),
                       [](const auto& h) { return h->client.InRoom(); });
  }));
  std::vector<std::unique_ptr<TestClient>> seekers;
  for (int i = 0; i < kSeekers; ++i) {
    seekers.push_back(Connect("seeker" + std::to_string(i)));
    ASSERT_TRUE(seekers.back());
    all.push_back(seekers.back().get());
  }
  RandomJoinFilter four;
  four.expected_properties["MaxPlayers"] = 4;
  four.expected_max_players = 4;
  // Every request is issued before anything is pumped again, so the seekers compete for the same
  // seats and are not served one by one.
  for (auto& seeker : seekers) ASSERT_TRUE(seeker->client.JoinRandomRoom(four));
  const auto answered = [](const TestClient& c) {
    return c.client.InRoom() || c.events.HasPrefix("random_failed");
  };
  ASSERT_TRUE(PumpUntil(all, [&] {
    return std::all_of(seekers.begin(), seekers.end(), [&](const auto& s) { return answered(*s); });
  }));
  int seated = 0;
  for (const auto& seeker : seekers) {
    if (seeker->client.InRoom()) {
      ++seated;
    } else {
      EXPECT_TRUE(seeker->events.Has("random_failed NO_MATCH")) << seeker->events.events.back();
    }
  }
  // Each host takes one of four seats, which leaves 10 * 3 = 30 for 40 seekers. Fewer seated means
  // a seat was missed, more means a table was overfilled; the other ten must have been told
  // NO_MATCH.
  EXPECT_EQ(seated, kTables * 3) << "a free seat was left while a seeker was turned away";

  // Every table is full, and all four at it agree on who sits where.
  ASSERT_TRUE(PumpUntil(all, [&] {
    return std::all_of(hosts.begin(), hosts.end(),
                       [](const auto& h) { return h->client.player_count() == 4; });
  }));
  std::map<std::string, std::vector<TestClient*>> by_room;
  for (auto* c : all) {
    // `all` holds hosts and seekers, so a full table gathers four members here, and the seekers
    // that were turned away are skipped.
    if (c->client.InRoom()) by_room[c->client.room()->name].push_back(c);
  }
  ASSERT_EQ(by_room.size(), static_cast<std::size_t>(kTables));
  for (const auto& [name, members] : by_room) {
    ASSERT_EQ(members.size(), 4u) << name;
    std::set<int> actors;
    for (auto* member : members) {
      actors.insert(member->client.local_actor());
      // The size is asserted first because the loop below indexes four players. Each member's list
      // is then compared with that of the first member, position by position.
      ASSERT_EQ(member->client.room()->players.size(), 4u) << name;
      for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(member->client.room()->players[k].actor,
                  members[0]->client.room()->players[k].actor)
            << name;
      }
    }
    // A set drops duplicates, so four members yield {1, 2, 3, 4} only if no two were given the
    // same actor number.
    EXPECT_EQ(actors, (std::set<int>{1, 2, 3, 4})) << name;
  }
}

ROOMS_ON_EVERY_THREAD_COUNT(MatchmakingTest);
ROOMS_ON_EVERY_THREAD_COUNT(CrowdTest);

}  // namespace
}  // namespace rooms::testing
