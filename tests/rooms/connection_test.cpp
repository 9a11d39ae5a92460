// Connections: version tags, keep-alive and its time-outs, the background mode, failures.
#include "raw_client.h"
#include "rooms_fixture.h"
#include "support/loopback.h"

namespace rooms::testing {
namespace {

using std::chrono::milliseconds;

// Says hello on a raw connection and then nothing, servicing `clients` until the server drops
// it; the code it was dropped with, ERROR_NONE when it was not within 10 s. Its drop shows
// that a whole idle time-out has passed since the hello.
wire::ErrorCode WaitOutIdleTimeout(std::uint16_t port, const std::vector<TestClient*>& clients) {
  RawClient silent(port);
  if (!silent.Hello()) return wire::ERROR_NONE;
  const auto welcome = silent.Receive();
  if (!welcome || !welcome->has_welcome()) return wire::ERROR_NONE;
  wire::ErrorCode code = wire::ERROR_NONE;
  PumpUntil(
      clients,
      [&] {
        const auto message = silent.Receive(milliseconds(0));
        if (message && message->has_disconnect()) code = message->disconnect().code();
        return code != wire::ERROR_NONE || silent.WaitForClose(milliseconds(0));
      },
      std::chrono::seconds(10));
  return code;
}

using ConnectionTest = RoomsTest;

TEST_P(ConnectionTest, DifferentVersionTagsNeverMeet) {
  StartServer();
  auto old_client = Connect("old", "Bluff_v0.9_Tarn");
  auto new_client = Connect("new", kTag);
  ASSERT_TRUE(JoinOrCreateTable(*old_client, 2));
  const std::string old_room = old_client->client.room()->name;

  // The newer client neither matches, lists nor finds the older client's room...
  ASSERT_TRUE(new_client->client.RequestRoomList());
  ASSERT_TRUE(PumpUntil({new_client.get()}, [&] { return new_client->events.HasPrefix("rooms"); }));
  EXPECT_TRUE(new_client->events.last_room_list.empty());
  ASSERT_TRUE(new_client->client.JoinRoom(old_room));
  ASSERT_TRUE(
      PumpUntil({new_client.get()}, [&] { return new_client->events.HasPrefix("join_failed"); }));
  EXPECT_TRUE(new_client->events.Has("join_failed ROOM_NOT_FOUND"));
  ASSERT_TRUE(JoinOrCreateTable(*new_client, 2));
  EXPECT_NE(new_client->client.room()->name, old_room);
  EXPECT_EQ(new_client->client.player_count(), 1);

  // ...and may even use the same room name.
  auto old_host = Connect("old_host", "Bluff_v0.9_Tarn");
  auto new_host = Connect("new_host", kTag);
  ASSERT_TRUE(old_host->client.CreateRoom("7777", RoomOptions{}));
  ASSERT_TRUE(new_host->client.CreateRoom("7777", RoomOptions{}));
  ASSERT_TRUE(PumpUntil({old_host.get(), new_host.get()},
                        [&] { return old_host->client.InRoom() && new_host->client.InRoom(); }));
  ASSERT_TRUE(SyncWithServer(*old_client));
  ASSERT_TRUE(SyncWithServer(*new_client));
  EXPECT_FALSE(old_client->events.HasPrefix("entered"));
  EXPECT_FALSE(new_client->events.HasPrefix("entered"));
}

TEST_P(ConnectionTest, KeepAliveHoldsAQuietClientAndTheIdleTimeOutDropsASilentOne) {
  StartServer({"--idle-timeout-ms", "500"});
  auto a = Connect("a");
  auto b = Connect("b");
  ASSERT_TRUE(JoinOrCreateTable(*a, 2));
  ASSERT_TRUE(JoinOrCreateTable(*b, 2));

  // Both library clients send nothing but their pings (every 100 ms) for three idle periods,
  // each measured by a raw client in the lobby that stops talking after its hello: the sweep
  // that drops it would have dropped quiet clients that had sent nothing since before it came.
  for (int period = 1; period <= 3; ++period) {
    EXPECT_EQ(WaitOutIdleTimeout(server_->port(), {a.get(), b.get()}), wire::ERROR_IDLE_TIMEOUT)
        << "idle period " << period;
  }
  // The two still reach each other; had either been dropped, that would have arrived first.
  ASSERT_TRUE(a->client.Call("StillHere", Target::kOthers, {1}));
  ASSERT_TRUE(b->client.Call("StillHere", Target::kOthers, {2}));
  EXPECT_TRUE(PumpUntil({a.get(), b.get()}, [&] {
    return a->events.Has("call 2 StillHere 2") && b->events.Has("call 1 StillHere 1");
  }));
  EXPECT_TRUE(a->client.InRoom());
  EXPECT_TRUE(b->client.InRoom());
  EXPECT_FALSE(a->events.HasPrefix("left"));
  EXPECT_FALSE(a->events.HasPrefix("lost"));
  EXPECT_FALSE(b->events.HasPrefix("lost"));
  EXPECT_GT(a->client.round_trip().count(), 0);
}

TEST_P(ConnectionTest, HandshakeTimeOutDropsAClientThatNeverSaysHello) {
  StartServer({"--handshake-timeout-ms", "200"});
  RawClient mute(server_->port());
  EXPECT_EQ(mute.WaitForDisconnect(), wire::ERROR_HANDSHAKE_TIMEOUT);
  EXPECT_TRUE(mute.WaitForClose());
}

TEST_P(ConnectionTest, BackgroundKeepsTheSeatForTheBackgroundTimeOutThenLeaves) {
  StartServer({"--idle-timeout-ms", "500"});
  auto away = Connect("away");
  auto stay = Connect("stay");
  ASSERT_TRUE(JoinOrCreateTable(*away, 2));
  ASSERT_TRUE(JoinOrCreateTable(*stay, 2));

  // In the background the app calls no Service(); the network thread keeps the link alive
  // past the server's idle time-out, which a silent raw client measures.
  away->client.SetBackgroundTimeout(milliseconds(5000));
  away->client.SetBackground(true);
  ASSERT_TRUE(stay->client.Call("WhileAway", Target::kOthers, {1}));
  EXPECT_EQ(WaitOutIdleTimeout(server_->port(), {stay.get()}), wire::ERROR_IDLE_TIMEOUT);
  away->client.SetBackground(false);
  ASSERT_TRUE(PumpUntil({away.get()}, [&] {
    return away->events.Has("call 2 WhileAway 1") || away->events.HasPrefix("lost");
  }));
  EXPECT_TRUE(away->client.InRoom());
  EXPECT_TRUE(away->events.Has("call 2 WhileAway 1")) << "a call sent while away was lost";
  // Its answer reaches the other player after anything the room sent before, a leave included.
  ASSERT_TRUE(away->client.Call("Back", Target::kOthers, {1}));
  ASSERT_TRUE(PumpUntil({stay.get()}, [&] { return stay->events.Has("call 1 Back 1"); }));
  EXPECT_FALSE(stay->events.HasPrefix("left"));

  // Away longer than the background time-out: the connection is closed and the seat freed.
  away->client.SetBackgroundTimeout(milliseconds(200));
  away->client.SetBackground(true);
  // The new master is announced after the leave.
  ASSERT_TRUE(PumpUntil({stay.get()}, [&] {
    return stay->events.Has("left 1 away") && stay->events.Has("master 2");
  }));
  away->client.SetBackground(false);
  ASSERT_TRUE(PumpUntil({away.get()}, [&] { return away->events.HasPrefix("lost"); }));
  EXPECT_EQ(away->events.last_disconnect.cause, DisconnectCause::kBackgroundTimeout);
  EXPECT_EQ(away->client.state(), Client::State::kDisconnected);
  EXPECT_FALSE(away->client.InRoom());
  EXPECT_TRUE(stay->client.IsMasterClient());
}

TEST_P(ConnectionTest, ServerShutdownIsReportedAsConnectionLost) {
  StartServer();
  auto c = Connect("c");
  ASSERT_TRUE(JoinOrCreateTable(*c, 4));
  EXPECT_EQ(server_->Stop(), 0);
  server_.reset();
  ASSERT_TRUE(PumpUntil({c.get()}, [&] { return c->events.HasPrefix("lost"); }));
  EXPECT_EQ(c->events.last_disconnect.cause, DisconnectCause::kServerClosed);
  EXPECT_EQ(c->events.last_disconnect.server_code, wire::ERROR_SHUTTING_DOWN);
}

TEST_P(ConnectionTest, DisconnectReportsNothingAndConnectWorksAgain) {
  StartServer();
  auto c = Connect("c");
  ASSERT_TRUE(JoinOrCreateTable(*c, 2));
  c->client.Disconnect();
  c->client.Service();
  EXPECT_EQ(c->client.state(), Client::State::kDisconnected);
  ASSERT_TRUE(c->client.Connect());
  ASSERT_TRUE(PumpUntil({c.get()}, [&] { return c->events.Count("lobby") == 2; }));
  // The old connection was closed before the new one was opened, so anything it still reported
  // would have come before the new welcome.
  EXPECT_FALSE(c->events.HasPrefix("lost"));
  ASSERT_TRUE(JoinOrCreateTable(*c, 3));  // not the old table, which may linger a moment
  EXPECT_EQ(c->client.local_actor(), 1);
  EXPECT_EQ(c->events.Count("joined"), 2);
}

// Connection failures need no bluff-rooms: a closed port, and a listener that never answers
// or answers once and then falls silent.
TEST(RoomsConnectionFailure, ClosedPortIsAConnectFailure) {
  const auto port = testsupport::UnusedLoopbackPort();
  TestClient c(Settings(port, "c"));
  ASSERT_TRUE(c.client.Connect());
  ASSERT_TRUE(PumpUntil({&c}, [&] { return c.events.HasPrefix("failed"); }));
  EXPECT_EQ(c.events.last_disconnect.cause, DisconnectCause::kConnectFailed);
  EXPECT_NE(c.events.last_disconnect.message.find(std::to_string(port)), std::string::npos);
}

TEST(RoomsConnectionFailure, SilentServerTimesOutTheHandshakeAndThenTheLink) {
  asio::io_context io;
  testsupport::LoopbackListener listener(io);
  const auto port = listener.port();

  auto settings = Settings(port, "c");
  settings.connect_timeout = milliseconds(200);
  settings.server_timeout = milliseconds(300);
  settings.ping_interval = milliseconds(50);
  TestClient mute_case(settings);
  ASSERT_TRUE(mute_case.client.Connect());
  auto first = listener.Accept();
  ASSERT_TRUE(PumpUntil({&mute_case}, [&] { return mute_case.events.HasPrefix("failed"); }));
  EXPECT_EQ(mute_case.events.last_disconnect.cause, DisconnectCause::kHandshakeTimeout);

  // Welcomes the client, then never says another word.
  TestClient silent_case(settings);
  ASSERT_TRUE(silent_case.client.Connect());
  auto second = listener.Accept();
  wire::ServerMessage welcome;
  welcome.mutable_welcome()->set_protocol(kProtocolVersion);
  asio::write(second, asio::buffer(EncodeFrame(welcome)));
  ASSERT_TRUE(PumpUntil({&silent_case}, [&] { return silent_case.events.Has("lobby"); }));
  ASSERT_TRUE(PumpUntil({&silent_case}, [&] { return silent_case.events.HasPrefix("lost"); }));
  EXPECT_EQ(silent_case.events.last_disconnect.cause, DisconnectCause::kServerTimeout);
}

ROOMS_ON_EVERY_THREAD_COUNT(ConnectionTest);

}  // namespace
}  // namespace rooms::testing
