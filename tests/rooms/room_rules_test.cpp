// Named rooms, refused duplicates, full, closed and hidden rooms, and refused requests.
#include "rooms_fixture.h"

namespace rooms::testing {
namespace {

class RoomRulesTest : public RoomsTest {
 protected:
  // The server starts here with default arguments, so a test body can call Connect straight away.
  void SetUp() override { StartServer(); }

  // Waits for the next event of `c` after `seen` events and returns it.
  std::string NextEvent(TestClient& c, std::size_t seen) {
    // Returns the event at index `seen`, the first new one, even when several have arrived. With
    // two events already recorded, seen is 2 and the third is returned.
    if (!PumpUntil({&c}, [&] { return c.events.events.size() > seen; })) return "(none)";
    return c.events.events[seen];
  }

  std::string Create(TestClient& c, const std::string& name, const RoomOptions& options) {
    // The count is taken before the request goes out. Taken afterwards, it could already include
    // the answer, and NextEvent would wait for one more.
    const auto seen = c.events.events.size();
    if (!c.client.CreateRoom(name, options)) return "(refused locally)";
    return NextEvent(c, seen);
  }

  std::string Join(TestClient& c, const std::string& name) {
    const auto seen = c.events.events.size();
    if (!c.client.JoinRoom(name)) return "(refused locally)";
    return NextEvent(c, seen);
  }

  std::string JoinRandom(TestClient& c, int seats) {
    const auto seen = c.events.events.size();
    // The seat count is asked for twice: as the published MaxPlayers property and as the room's
    // own limit. Both have to match.
    RandomJoinFilter filter{{{"MaxPlayers", seats}}, seats};
    if (!c.client.JoinRandomRoom(filter)) return "(refused locally)";
    return NextEvent(c, seen);
  }
};

TEST_P(RoomRulesTest, NamedRoomsRefuseDuplicatesAndFreeTheNameWhenEmpty) {
  auto a = Connect("a");
  auto b = Connect("b");
  auto c = Connect("c");
  RoomOptions two;
  two.max_players = 2;
  EXPECT_EQ(Create(*a, "1234", two), "joined");
  EXPECT_EQ(a->client.room()->name, "1234");
  // The result is the failure event's text, so a refusal by the server reads differently from
  // "(refused locally)", which means that no request was made.
  EXPECT_EQ(Create(*b, "1234", two), "create_failed NAME_TAKEN");
  EXPECT_NE(b->events.last_error_message.find("1234"), std::string::npos);
  EXPECT_EQ(b->client.state(), Client::State::kInLobby);
  EXPECT_EQ(Join(*b, "1234"), "joined");
  // Two seats are taken by a and b, so c is the one too many.
  EXPECT_EQ(Join(*c, "1234"), "join_failed ROOM_FULL");
  EXPECT_NE(c->events.last_error_message.find("full"), std::string::npos);
  EXPECT_EQ(Join(*c, "9999"), "join_failed ROOM_NOT_FOUND");

  // Server-assigned names are unique.
  EXPECT_EQ(Create(*c, "", two), "joined");
  const std::string assigned = c->client.room()->name;
  EXPECT_FALSE(assigned.empty());
  auto d = Connect("d");
  EXPECT_EQ(Create(*d, "", two), "joined");
  EXPECT_NE(d->client.room()->name, assigned);

  // Once everyone has gone, the name can be used again.
  a->client.Disconnect();
  // The server must have dropped a before b leaves. Otherwise a could still be holding the room
  // open and the name "1234" would stay taken.
  ASSERT_TRUE(PumpUntil({b.get()}, [&] { return b->events.Has("left 1 a"); }));
  ASSERT_TRUE(b->client.LeaveRoom());
  ASSERT_TRUE(PumpUntil({b.get()}, [&] { return b->events.Has("left_room"); }));
  EXPECT_EQ(b->client.state(), Client::State::kInLobby);
  EXPECT_EQ(Create(*b, "1234", two), "joined");
  // b was actor 2 in the old room. Being actor 1 shows that this is a new room with its own
  // numbering, not the old one joined again.
  EXPECT_EQ(b->client.local_actor(), 1);
}

TEST_P(RoomRulesTest, ClosedRoomsRefuseJoinsAndHiddenRoomsAreNotListedOrMatched) {
  auto host = Connect("host");
  auto guest = Connect("guest");
  ASSERT_EQ(Create(*host, "5555", TableOptions(4)), "joined");

  // Visible and open: listed, matched, joinable.
  ASSERT_TRUE(guest->client.RequestRoomList());
  ASSERT_TRUE(PumpUntil({guest.get()}, [&] { return guest->events.HasPrefix("rooms"); }));
  // The size is asserted, not just expected, because the next lines index the first element.
  ASSERT_EQ(guest->events.last_room_list.size(), 1u);
  EXPECT_EQ(guest->events.last_room_list[0].name, "5555");
  EXPECT_EQ(guest->events.last_room_list[0].lobby_properties.at("MaxPlayers"), 4);
  EXPECT_EQ(guest->events.last_room_list[0].player_count, 1);

  // Closed: neither a random nor a named join gets in.
  ASSERT_TRUE(host->client.SetRoomOpen(false));
  // Host and guest use separate connections, so the test waits until the host hears of the change
  // before the guest tries to join.
  ASSERT_TRUE(PumpUntil({host.get()}, [&] { return host->events.Has("flags open=0 visible=1"); }));
  EXPECT_FALSE(host->client.room()->open);
  EXPECT_EQ(JoinRandom(*guest, 4), "random_failed NO_MATCH");
  EXPECT_EQ(Join(*guest, "5555"), "join_failed ROOM_CLOSED");

  // Open but hidden: not listed, not matched, still joinable by name.
  ASSERT_TRUE(host->client.SetRoomOpen(true));
  ASSERT_TRUE(host->client.SetRoomVisible(false));
  // Opening the room first gives "open=1 visible=1", so this text can only come after both changes
  // have been applied.
  ASSERT_TRUE(PumpUntil({host.get()}, [&] { return host->events.Has("flags open=1 visible=0"); }));
  // The first list left a "rooms" event behind. Without clearing it, the wait below would succeed
  // at once and the old list would be checked.
  guest->events.events.clear();
  ASSERT_TRUE(guest->client.RequestRoomList());
  ASSERT_TRUE(PumpUntil({guest.get()}, [&] { return guest->events.HasPrefix("rooms"); }));
  EXPECT_TRUE(guest->events.last_room_list.empty());
  EXPECT_EQ(JoinRandom(*guest, 4), "random_failed NO_MATCH");
  EXPECT_EQ(Join(*guest, "5555"), "joined");

  // Closing and hiding together, as a table does when it fills or gives up waiting.
  ASSERT_TRUE(host->client.SetRoomOpen(false));
  ASSERT_TRUE(PumpUntil({host.get(), guest.get()},
                        [&] { return guest->events.Has("flags open=0 visible=0"); }));
  // Host and guest are both in the room by now, so a client that is still in the lobby has to do
  // the asking.
  auto late = Connect("late");
  EXPECT_EQ(JoinRandom(*late, 4), "random_failed NO_MATCH");
  EXPECT_EQ(Join(*late, "5555"), "join_failed ROOM_CLOSED");
}

// One client sends all the bad requests in turn, so each refusal must leave it able to send the
// next. The message is checked as well as the code, since every case shares BAD_REQUEST.
TEST_P(RoomRulesTest, InvalidRequestsAreRefusedWithAReason) {
  auto c = Connect("c");
  struct Case {
    const char* what;
    std::string name;
    RoomOptions options;
    const char* message_part;
  };
  RoomOptions zero_seats;
  zero_seats.max_players = 0;
  RoomOptions too_many;
  too_many.max_players = 1000;
  RoomOptions string_lobby_key;
  string_lobby_key.properties["Mode"] = std::string("fast");
  string_lobby_key.lobby_keys = {"Mode"};
  RoomOptions missing_lobby_key;
  // The key is named for the lobby but no such property is set, which is what the server has to
  // notice.
  missing_lobby_key.lobby_keys = {"MaxPlayers"};
  const std::vector<Case> cases = {
      {"no seats", "", zero_seats, "max players"},
      {"too many seats", "", too_many, "max players"},
      {"string lobby key", "", string_lobby_key, "not an integer"},
      {"unknown lobby key", "", missing_lobby_key, "not a room property"},
      {"long name", std::string(200, 'x'), RoomOptions{}, "room name"},
      {"control character", "a\nb", RoomOptions{}, "control"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Create(*c, test.name, test.options), "create_failed BAD_REQUEST") << test.what;
    EXPECT_NE(c->events.last_error_message.find(test.message_part), std::string::npos)
        << test.what << ": " << c->events.last_error_message;
  }
  // Still usable afterwards.
  EXPECT_EQ(Create(*c, "ok", RoomOptions{}), "joined");
}

TEST_P(RoomRulesTest, NickNamesReachEveryoneInTheRoom) {
  auto a = Connect("Turn1");
  auto b = Connect("Turn2");
  ASSERT_EQ(Create(*a, "", TableOptions(3)), "joined");
  ASSERT_EQ(Join(*b, a->client.room()->name), "joined");
  EXPECT_EQ(b->client.FindPlayer(1)->nick_name, "Turn1");
  // Makes sure a knows player 2 before the name changes, so that the later "changed" event is
  // about a player it has already seen.
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return a->events.Has("entered 2 Turn2"); }));

  // A seat renumbering during matchmaking: Turn2 becomes Turn1.
  b->client.SetNickName("Turn1");
  EXPECT_EQ(b->client.FindPlayer(2)->nick_name, "Turn1");  // taken locally at once
  // Both players are now called Turn1. The actor number 2 is what tells a whose name changed.
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return a->events.Has("changed 2 Turn1"); }));
  EXPECT_EQ(a->client.FindPlayer(2)->nick_name, "Turn1");
}

ROOMS_ON_EVERY_THREAD_COUNT(RoomRulesTest);

}  // namespace
}  // namespace rooms::testing
