// The room service as three nodes over one Redis directory: random joins fill tables across
// the nodes, private codes are unique across them, a crashed node leaves the directory, and
// redirect tickets are checked.
#include <algorithm>
#include <map>
#include <set>

#include "cluster_fixture.h"
#include "raw_client.h"
#include "rooms/server/ticket.h"

namespace rooms::testing {
namespace {

// The table size is asked for twice, as a property and as the player limit, so a room has to agree
// on both to match.
RandomJoinFilter TableFilter(int seats) {
  RandomJoinFilter filter;
  filter.expected_properties["MaxPlayers"] = seats;
  filter.expected_max_players = seats;
  return filter;
}

// The game's random matchmaking for many clients at once: each asks for a seat and, told
// there is none, opens a table.
bool SeatEveryone(const std::vector<TestClient*>& clients, int seats,
                  std::chrono::milliseconds limit) {
  // All the requests go out before anything is pumped, so the clients really compete for the same
  // seats.
  for (auto* c : clients) {
    if (!c->client.JoinRandomRoom(TableFilter(seats))) return false;
  }
  std::set<TestClient*> creating;
  return PumpUntil(
      clients,
      [&] {
        for (auto* c : clients) {
          // Events stay in the client's record, so this test would be true again on each pass. The
          // creating set makes sure a client opens one table and no more.
          if (!creating.count(c) && c->events.Has("random_failed NO_MATCH")) {
            creating.insert(c);
            c->client.CreateRoom("", TableOptions(seats));
          }
        }
        // A client whose table could not be created is not tried again. It stays outside a room,
        // and the wait runs out and returns false.
        return std::all_of(clients.begin(), clients.end(),
                           [](TestClient* c) { return c->client.InRoom(); });
      },
      limit);
}

// For a failure message: what the clients not in a room heard last.
std::string Unseated(const std::vector<TestClient*>& clients) {
  std::string out;
  // Seated clients are skipped. For the rest the line holds the nick, the whole list of events and
  // the last error text.
  for (auto* c : clients) {
    if (c->client.InRoom()) continue;
    out += c->client.nick_name() + ":";
    for (const auto& event : c->events.events) out += " " + event;
    out += " (" + c->events.last_error_message + ")\n";
  }
  return out;
}

TEST_F(ClusterTest, TwoHundredRandomJoinsFillTablesOfFourAcrossTheNodes) {
  constexpr int kClients = 200;
  std::vector<std::shared_ptr<NetworkThread>> networks;
  // Four network threads carry all the clients, 50 each, instead of one thread per client.
  for (int i = 0; i < 4; ++i) networks.push_back(std::make_shared<NetworkThread>());
  std::vector<std::unique_ptr<TestClient>> owned;
  std::vector<TestClient*> clients;
  for (int i = 0; i < kClients; ++i) {
    // Taking i modulo 3 puts 67 clients on node 0, 67 on node 1 and 66 on node 2. All come from
    // the loopback address, which is why the fixture raises the per-address limit to 400.
    owned.push_back(ConnectTo(i % kNodes, "p" + std::to_string(i), networks[i % networks.size()]));
    ASSERT_TRUE(owned.back());
    clients.push_back(owned.back().get());
  }
  ASSERT_TRUE(SeatEveryone(clients, 4, std::chrono::seconds(60))) << Unseated(clients);
  // Being in a room is not enough: a client may be seated before it has heard of the others at its
  // table, so this waits until all of them count four players.
  EXPECT_TRUE(PumpUntil(clients, [&] {
    return std::all_of(clients.begin(), clients.end(),
                       [](TestClient* c) { return c->client.player_count() == 4; });
  })) << "a table was left with a free seat";

  // Clients are grouped by room name alone, with no regard to the node they first connected to, so
  // a table shared by players from different nodes forms one group.
  std::map<std::string, std::vector<TestClient*>> by_room;
  for (auto* c : clients) by_room[c->client.room()->name].push_back(c);
  // Full tables only: a table opened while another still had a seat would leave one short.
  std::string tables;
  for (const auto& [name, members] : by_room) {
    tables += " " + name + "@" + HostOf(name) + ":" + std::to_string(members.size());
  }
  // 200 players at four a table make exactly 50 rooms. Any more would mean that some table was
  // opened while another still had a free seat.
  EXPECT_EQ(by_room.size(), static_cast<std::size_t>(kClients / 4)) << tables;
  std::map<std::string, int> rooms_per_node;
  for (const auto& [name, members] : by_room) {
    EXPECT_EQ(members.size(), 4u) << name;
    // A set drops repeated actor numbers, so two players given the same one would make it smaller
    // than the list of members.
    std::set<int> actors;
    for (auto* member : members) actors.insert(member->client.local_actor());
    EXPECT_EQ(actors.size(), members.size()) << "two players share a seat in " << name;
    const std::string host = HostOf(name);
    EXPECT_FALSE(host.empty()) << name << " is not in the directory";
    ++rooms_per_node[host];
  }
  // A node appears in this map only once it hosts a room, so three entries mean that all the nodes
  // host at least one.
  EXPECT_EQ(rooms_per_node.size(), static_cast<std::size_t>(kNodes))
      << "the tables were not spread over the nodes";
  // Nothing full stays offered.
  for (int max : {4}) {
    // This sorted set lists the rooms still open to random joins for that table size. Redis
    // reports 0 for a missing key too, so it does not matter whether the set is empty or gone.
    const auto open = redis_->pool().Command(
        {"ZCARD", std::string("bluff:open:") + kTag + "\n" + std::to_string(max)});
    EXPECT_EQ(open.AsInteger(), 0);
  }
}

TEST_F(ClusterTest, OnePrivateCodeAskedOnTwoNodesAtOnceGivesOneRoom) {
  RoomOptions private_table;
  private_table.max_players = 2;
  for (const std::string code : {"4321", "1111", "9876"}) {
    // Both clients are new in each round, so events from an earlier code cannot satisfy the waits
    // below.
    auto first = ConnectTo(0, "first");
    auto second = ConnectTo(1, "second");
    ASSERT_TRUE(first && second);
    // Neither request waits for an answer before the other is sent, so two nodes handle the same
    // code at about the same time.
    ASSERT_TRUE(first->client.CreateRoom(code, private_table));
    ASSERT_TRUE(second->client.CreateRoom(code, private_table));
    // Wait until both have an outcome, of either kind. Stopping at the first success would leave
    // the other request undecided.
    ASSERT_TRUE(PumpUntil({first.get(), second.get()}, [&] {
      return (first->client.InRoom() || first->events.HasPrefix("create_failed")) &&
             (second->client.InRoom() || second->events.HasPrefix("create_failed"));
    }));
    // Comparing the two flags for inequality demands exactly one winner: it fails if both got a
    // room and also if neither did.
    ASSERT_NE(first->client.InRoom(), second->client.InRoom()) << "code " << code;
    TestClient& host = first->client.InRoom() ? *first : *second;
    TestClient& refused = first->client.InRoom() ? *second : *first;
    EXPECT_TRUE(refused.events.Has("create_failed NAME_TAKEN"));

    // A friend on the third node types the code and is sent to the host's node.
    auto friend_client = ConnectTo(2, "friend");
    // The winner sits on node 0 or node 1, so a join from node 2 has to cross to another node
    // whichever of them won.
    ASSERT_TRUE(friend_client->client.JoinRoom(code));
    ASSERT_TRUE(PumpUntil({&host, friend_client.get()}, [&] {
      return friend_client->client.InRoom() && host.client.player_count() == 2;
    }));
    EXPECT_EQ(friend_client->client.room()->name, code);
    EXPECT_TRUE(host.events.Has("entered 2 friend"));

    // Once the room is gone its code is free on every node.
    first.reset();
    second.reset();
    friend_client.reset();
    auto again = ConnectTo(2, "again");
    ASSERT_TRUE(PumpUntil({again.get()}, [&] { return HostOf(code).empty(); }));
    ASSERT_TRUE(again->client.CreateRoom(code, private_table));
    ASSERT_TRUE(PumpUntil({again.get()}, [&] { return again->client.InRoom(); }));
  }
}

TEST_F(ClusterTest, ACrashedNodesRoomsLeaveTheDirectoryAndJoinsGoToLiveNodes) {
  // Node 2 hosts a private room and a waiting table; a seeker from node 0 sits at the table.
  auto private_host = ConnectTo(2, "private");
  auto table_host = ConnectTo(2, "table");
  ASSERT_TRUE(private_host->client.CreateRoom("5555", RoomOptions{}));
  ASSERT_TRUE(table_host->client.CreateRoom("", TableOptions(4)));
  ASSERT_TRUE(PumpUntil({private_host.get(), table_host.get()}, [&] {
    return private_host->client.InRoom() && table_host->client.InRoom();
  }));
  const std::string table = table_host->client.room()->name;
  auto seeker = ConnectTo(0, "seeker");
  ASSERT_TRUE(seeker->client.JoinRandomRoom(TableFilter(4)));
  ASSERT_TRUE(PumpUntil({seeker.get()}, [&] { return seeker->client.InRoom(); }));
  // The seeker connected to node 0 but must be seated at the table hosted by node 2. Its
  // connection therefore depends on the node that is about to be killed.
  ASSERT_EQ(seeker->client.room()->name, table);
  ASSERT_EQ(HostOf(table), NodeId(2));

  Crash(2);
  std::vector<TestClient*> lost = {private_host.get(), table_host.get(), seeker.get()};
  // All three must notice the loss, including the seeker, whose first connection was to a node
  // that is still running.
  ASSERT_TRUE(PumpUntil(lost, [&] {
    return std::all_of(lost.begin(), lost.end(),
                       [](TestClient* c) { return c->events.HasPrefix("lost "); });
  })) << "a client of the crashed node did not see its connection lost";

  // Gone from the directory once its heartbeat has expired and a live node has reaped it.
  auto& redis = redis_->pool();
  const std::string scope = std::string(kTag) + "\n";
  // There are no clients to pump here, so this just repeats the directory check. The limit is four
  // heartbeats, 4 * 1500 = 6000 ms, to leave room for both the expiry and the cleanup.
  ASSERT_TRUE(PumpUntil(
      std::vector<TestClient*>{}, [&] { return HostOf(table).empty() && HostOf("5555").empty(); },
      std::chrono::milliseconds(4 * kHeartbeatMs)));
  // HostOf has shown that the room entries are gone. These checks cover the other records: the
  // claim on the code, the node's set of rooms and the node's own entry.
  EXPECT_TRUE(redis.Command({"GET", "bluff:name:" + scope + "5555"}).nil()) << "code not freed";
  EXPECT_EQ(redis.Command({"SCARD", "bluff:noderooms:node2"}).AsInteger(), 0);
  EXPECT_TRUE(redis.Command({"HGET", "bluff:nodes", "node2"}).nil());

  // New players land on the live nodes, and the crashed node's code can be taken again.
  std::vector<std::unique_ptr<TestClient>> owned;
  std::vector<TestClient*> players;
  // Taking i modulo 2 connects the players to nodes 0 and 1 alone, since node 2 is dead. Eight
  // players fill two tables of four.
  for (int i = 0; i < 8; ++i) {
    owned.push_back(ConnectTo(i % 2, "new" + std::to_string(i)));
    players.push_back(owned.back().get());
  }
  ASSERT_TRUE(SeatEveryone(players, 4, std::chrono::seconds(20)));
  for (auto* p : players) {
    const std::string host = HostOf(p->client.room()->name);
    // A room still placed on node 2, or missing from the directory, fails here: HostOf would give
    // "node2" or an empty string.
    EXPECT_TRUE(host == NodeId(0) || host == NodeId(1)) << p->client.room()->name << " on " << host;
  }
  auto code_taker = ConnectTo(1, "taker");
  // This create would be refused as taken if the dead node's claim on the code had outlived it.
  ASSERT_TRUE(code_taker->client.CreateRoom("5555", RoomOptions{}));
  ASSERT_TRUE(PumpUntil({code_taker.get()}, [&] { return code_taker->client.InRoom(); }));
}

TEST_F(ClusterTest, ForgedExpiredOrMisdirectedTicketsAreRefused) {
  auto host = ConnectTo(1, "host");
  ASSERT_TRUE(host->client.CreateRoom("7777", RoomOptions{}));
  ASSERT_TRUE(PumpUntil({host.get()}, [&] { return host->client.InRoom(); }));

  // With the secret the nodes were started with, the test can sign tickets a node accepts, without
  // first being redirected by one.
  const server::TicketSigner right(kTicketSecret);
  const server::TicketSigner wrong("another-secret-of-some-length");
  const auto in_a_minute = std::chrono::minutes(1);
  // The room and client are written back with the values they already had, so the real change is
  // the expiry, moved on by 3600000 ms, one hour. The signature still belongs to the old expiry.
  const auto forged = [&] {
    auto ticket = right.Issue(NodeId(1), "7777", "raw-1", "", in_a_minute);
    ticket.set_room("7777");
    ticket.set_client_id("raw-1");
    ticket.set_expires_unix_ms(ticket.expires_unix_ms() + 3600000);  // stretched by hand
    return ticket;
  };
  struct Case {
    const char* what;
    wire::Ticket ticket;
    bool admitted;
  };
  // Each refused case departs from the good one in a single respect, so a ticket let in by mistake
  // points to the check that did not hold. The expired one is signed correctly but issued with a
  // lifetime of minus one second.
  const std::vector<Case> cases = {
      {"good", right.Issue(NodeId(1), "7777", "raw-1", "", in_a_minute), true},
      {"other secret", wrong.Issue(NodeId(1), "7777", "raw-1", "", in_a_minute), false},
      {"altered after signing", forged(), false},
      {"expired", right.Issue(NodeId(1), "7777", "raw-1", "", -std::chrono::seconds(1)), false},
      {"for another node", right.Issue(NodeId(0), "7777", "raw-1", "", in_a_minute), false},
      {"for another room", right.Issue(NodeId(1), "1234", "raw-1", "", in_a_minute), false},
      {"for another client", right.Issue(NodeId(1), "7777", "raw-2", "", in_a_minute), false},
  };
  for (const auto& c : cases) {
    // The request is the same every time: client raw-1 asks node 1 for room 7777. Only the ticket
    // varies, and a new connection per case keeps an earlier answer from being read as this one's.
    auto raw = RawHello(1, "raw-1");
    wire::ClientMessage join;
    join.mutable_join_room()->set_name("7777");
    *join.mutable_join_room()->mutable_ticket() = c.ticket;
    ASSERT_TRUE(raw->Send(join));
    const auto answer = raw->Receive();
    ASSERT_TRUE(answer.has_value()) << c.what;
    if (c.admitted) {
      EXPECT_TRUE(answer->has_room_joined()) << c.what << ": " << answer->DebugString();
    } else {
      ASSERT_TRUE(answer->has_error()) << c.what << ": " << answer->DebugString();
      // The operation is checked along with the code, to show that the error answers this join.
      EXPECT_EQ(answer->error().code(), wire::ERROR_BAD_TICKET) << c.what;
      EXPECT_EQ(answer->error().operation(), wire::OP_JOIN_ROOM) << c.what;
    }
  }
}

TEST_F(ClusterTest, ASeatCountedForAJoinerWhoNeverComesIsGivenBack) {
  auto host = ConnectTo(1, "host");
  // The table has two seats and the host takes one, so a single redirected joiner is enough to use
  // it up.
  ASSERT_TRUE(host->client.CreateRoom("", TableOptions(2)));
  ASSERT_TRUE(PumpUntil({host.get()}, [&] { return host->client.InRoom(); }));
  const std::string table = host->client.room()->name;

  // A client on node 0 is sent to the table's last seat and never goes there.
  auto truant = RawHello(0, "truant");
  wire::ClientMessage request;
  // This is the same request that TableFilter(2) describes, written out by hand for the raw
  // connection.
  request.mutable_join_random()->set_expected_max_players(2);
  (*request.mutable_join_random()->mutable_expected_properties())["MaxPlayers"] = 2;
  ASSERT_TRUE(truant->Send(request));
  const auto redirect = truant->Receive();
  ASSERT_TRUE(redirect && redirect->has_redirect()) << (redirect ? redirect->DebugString() : "");
  EXPECT_EQ(redirect->redirect().room(), table);
  // The address has to be that of node 1, where the host's table is, and not of node 0, which was
  // asked.
  EXPECT_EQ(redirect->redirect().address(), "127.0.0.1:" + std::to_string(port(1)));
  EXPECT_FALSE(redirect->redirect().ticket().claim().empty());

  // Meanwhile the seat is taken: nobody else is offered it.
  auto early = ConnectTo(2, "early");
  ASSERT_TRUE(early->client.JoinRandomRoom(TableFilter(2)));
  ASSERT_TRUE(PumpUntil({early.get()}, [&] { return early->events.HasPrefix("random_failed"); }));
  // The table has just one player in it, so NO_MATCH can only mean that the seat promised to the
  // truant is being counted as taken.
  EXPECT_TRUE(early->events.Has("random_failed NO_MATCH"));

  // Once the ticket has run out the hosting node gives the seat back, and it is filled.
  auto late = ConnectTo(2, "late");
  // One request might come before the seat is released and fail, so the client asks again whenever
  // it is back in the lobby. The limit is four ticket lifetimes, 4 * 3000 = 12000 ms. The host is
  // pumped as well, so that it keeps up with its room meanwhile.
  ASSERT_TRUE(PumpUntil(
      {late.get(), host.get()},
      [&] {
        if (late->client.InRoom()) return true;
        // While a request is under way the client is in another state, so checking for the lobby
        // avoids sending a second one on top of it.
        if (late->client.state() == Client::State::kInLobby) {
          late->client.JoinRandomRoom(TableFilter(2));
        }
        return false;
      },
      std::chrono::milliseconds(4 * kTicketMs)));
  // Being in a room is not enough; it has to be the host's table, which shows that the seat itself
  // was given back.
  EXPECT_EQ(late->client.room()->name, table);
  ASSERT_TRUE(PumpUntil({host.get()}, [&] { return host->client.player_count() == 2; }));

  // The truant's ticket is no good any more.
  auto truant_there = RawHello(1, "truant");
  wire::ClientMessage follow = request;
  *follow.mutable_join_random()->mutable_ticket() = redirect->redirect().ticket();
  ASSERT_TRUE(truant_there->Send(follow));
  const auto answer = truant_there->Receive();
  ASSERT_TRUE(answer && answer->has_error());
  EXPECT_EQ(answer->error().code(), wire::ERROR_BAD_TICKET);
  // Several faults share the code for a bad ticket, so the message is what shows that this one was
  // refused for its age.
  EXPECT_NE(answer->error().message().find("expired"), std::string::npos)
      << answer->error().message();
}

TEST_F(ClusterTest, WithoutTheDirectoryRoomsInPlayGoOnRoomChangesFailClearlyAndItIsPutRightAfter) {
  auto host = ConnectTo(0, "host");
  ASSERT_TRUE(host->client.CreateRoom("2468", RoomOptions{}));
  ASSERT_TRUE(PumpUntil({host.get()}, [&] { return host->client.InRoom(); }));
  // The guest is on the same node as the host, so the call made during the outage has no need to
  // cross between nodes.
  auto guest = ConnectTo(0, "guest");
  ASSERT_TRUE(guest->client.JoinRoom("2468"));
  ASSERT_TRUE(PumpUntil({guest.get()}, [&] { return guest->client.InRoom(); }));

  redis_->Stop();
  ASSERT_TRUE(host->client.Call("Ping", Target::kOthers, {Value(std::int32_t{7})}));
  // The argument must arrive as well, which the 7 at the end of the expected text shows.
  ASSERT_TRUE(PumpUntil({guest.get()}, [&] { return guest->events.Has("call 1 Ping 7"); }))
      << "a call in a room needed the directory";

  // Reaching the lobby is expected to work without Redis; it is finding or creating a room that
  // needs the directory.
  auto newcomer = ConnectTo(1, "newcomer");
  ASSERT_TRUE(newcomer->client.JoinRandomRoom(TableFilter(4)));
  ASSERT_TRUE(
      PumpUntil({newcomer.get()}, [&] { return newcomer->events.HasPrefix("random_failed"); }));
  // The reason must differ from NO_MATCH, which clients such as those in SeatEveryone take as a
  // cue to open a table of their own.
  EXPECT_TRUE(newcomer->events.Has("random_failed DIRECTORY_UNAVAILABLE"));
  EXPECT_NE(newcomer->events.last_error_message.find(redis_->url()), std::string::npos)
      << newcomer->events.last_error_message;
  // The client tries again on the same connection, which shows that the failed random join left it
  // usable.
  ASSERT_TRUE(newcomer->client.CreateRoom("1357", RoomOptions{}));
  ASSERT_TRUE(
      PumpUntil({newcomer.get()}, [&] { return newcomer->events.HasPrefix("create_failed"); }));
  EXPECT_TRUE(newcomer->events.Has("create_failed DIRECTORY_UNAVAILABLE"));

  // Redis comes back empty: the node lists its room again, and a friend on another node is
  // sent there by its code.
  redis_->Restart();
  // An empty Redis knows nothing of the room, so finding node 0 here means that the node has
  // written its entry again. It is given four heartbeats, 6000 ms, to do so.
  ASSERT_TRUE(PumpUntil(
      {host.get(), guest.get()}, [&] { return HostOf("2468") == NodeId(0); },
      std::chrono::milliseconds(4 * kHeartbeatMs)))
      << "the node did not list its room again";
  auto late_friend = ConnectTo(2, "friend");
  ASSERT_TRUE(late_friend->client.JoinRoom("2468"));
  // Three players are the host, the guest and the friend. The count shows that the friend joined
  // the room that lived through the outage and not a new one under the same code.
  ASSERT_TRUE(PumpUntil({late_friend.get(), host.get()}, [&] {
    return late_friend->client.InRoom() && host->client.player_count() == 3;
  }));
}

}  // namespace
}  // namespace rooms::testing
