// Clients that send garbage, cut frames short, announce huge frames, flood, or stop reading
// are dropped with a reason, and everyone else keeps being served.
#include <random>
#include <thread>

#include "raw_client.h"
#include "rooms_fixture.h"

namespace rooms::testing {
namespace {

using std::chrono::milliseconds;

class AbuseTest : public RoomsTest {
 protected:
  // Two well-behaved players in a room; after each abuse they must still talk to each other.
  void StartWithPlayers(std::vector<std::string> args) {
    StartServer(std::move(args));
    alice_ = Connect("alice");
    bob_ = Connect("bob");
    ASSERT_TRUE(JoinOrCreateTable(*alice_, 2));
    ASSERT_TRUE(JoinOrCreateTable(*bob_, 2));
  }

  void ExpectPlayersStillServed(const std::string& after) {
    const std::string method = "Still" + std::to_string(++round_);
    ASSERT_TRUE(alice_->client.Call(method, Target::kOthers, {round_}));
    ASSERT_TRUE(bob_->client.Call(method, Target::kOthers, {round_}));
    EXPECT_TRUE(PumpUntil({alice_.get(), bob_.get()},
                          [&] {
                            return alice_->events.HasPrefix("call 2 " + method) &&
                                   bob_->events.HasPrefix("call 1 " + method);
                          }))
        << "players were not served after " << after;
    EXPECT_FALSE(alice_->events.HasPrefix("lost")) << after;
    EXPECT_FALSE(bob_->events.HasPrefix("lost")) << after;
    EXPECT_TRUE(server_->running());
    // A newcomer can still get in.
    auto newcomer = Connect("newcomer");
    ASSERT_TRUE(newcomer) << "no new connection accepted after " << after;
  }

  std::unique_ptr<TestClient> alice_;
  std::unique_ptr<TestClient> bob_;
  int round_ = 0;
};

std::string Header(std::uint32_t size) {
  std::string header(kFrameHeaderBytes, '\0');
  WriteFrameHeader(size, header.data());
  return header;
}

TEST_F(AbuseTest, BadFramesAreDroppedWithAReason) {
  StartWithPlayers({"--max-frame-bytes", "1024"});
  std::mt19937 random(7);
  std::string noise(200, '\0');
  for (auto& byte : noise) byte = static_cast<char>(random());

  struct Case {
    const char* what;
    std::function<std::string()> bytes;
    bool hello_first;
    wire::ErrorCode expected;
  };
  const std::vector<Case> cases = {
      {"garbage body", [&] { return Header(static_cast<std::uint32_t>(noise.size())) + noise; },
       false, wire::ERROR_MALFORMED},
      {"garbage after hello",
       [&] { return Header(static_cast<std::uint32_t>(noise.size())) + noise; }, true,
       wire::ERROR_MALFORMED},
      {"oversized frame", [] { return Header(1u << 30); }, false, wire::ERROR_FRAME_TOO_LARGE},
      {"just over the limit", [] { return Header(1025) + std::string(1025, 'x'); }, true,
       wire::ERROR_FRAME_TOO_LARGE},
      {"request before hello",
       [] {
         wire::ClientMessage m;
         m.mutable_list_rooms();
         return EncodeFrame(m);
       },
       false, wire::ERROR_NOT_CONNECTED},
      {"wrong protocol",
       [] {
         wire::ClientMessage m;
         m.mutable_hello()->set_protocol(kProtocolVersion + 1);
         m.mutable_hello()->set_version_tag("x");
         return EncodeFrame(m);
       },
       false, wire::ERROR_PROTOCOL_MISMATCH},
      {"empty version tag",
       [] {
         wire::ClientMessage m;
         m.mutable_hello()->set_protocol(kProtocolVersion);
         return EncodeFrame(m);
       },
       false, wire::ERROR_BAD_REQUEST},
  };
  for (const auto& test : cases) {
    RawClient bad(server_->port());
    if (test.hello_first) {
      ASSERT_TRUE(bad.Hello());
      ASSERT_TRUE(bad.Receive().value().has_welcome()) << test.what;
    }
    bad.SendBytes(test.bytes());
    EXPECT_EQ(bad.WaitForDisconnect(), test.expected) << test.what;
    EXPECT_TRUE(bad.WaitForClose()) << test.what << ": the connection stayed open";
    ExpectPlayersStillServed(test.what);
  }
}

TEST_F(AbuseTest, TruncatedFramesDoNotDisturbOthers) {
  StartWithPlayers({"--handshake-timeout-ms", "300"});
  wire::ClientMessage hello;
  hello.mutable_hello()->set_protocol(kProtocolVersion);
  hello.mutable_hello()->set_version_tag(kTag);
  const std::string frame = EncodeFrame(hello);
  // Cut at every point: header only in part, header whole but body short.
  for (std::size_t cut : {std::size_t{1}, std::size_t{3}, std::size_t{4}, frame.size() - 1}) {
    {
      RawClient hangs_up(server_->port());
      hangs_up.SendBytes(frame.substr(0, cut));
      hangs_up.Close();
    }
    RawClient stalls(server_->port());
    stalls.SendBytes(frame.substr(0, cut));
    EXPECT_EQ(stalls.WaitForDisconnect(), wire::ERROR_HANDSHAKE_TIMEOUT) << "cut at " << cut;
    ExpectPlayersStillServed("a frame cut at " + std::to_string(cut));
  }
}

TEST_F(AbuseTest, FloodingClientIsRateLimitedThenDropped) {
  StartWithPlayers({"--max-calls-per-second", "50"});
  RawClient flood(server_->port());
  ASSERT_TRUE(flood.Hello());
  ASSERT_TRUE(flood.Receive().value().has_welcome());
  wire::ClientMessage create;
  create.mutable_create_room()->set_max_players(2);
  ASSERT_TRUE(flood.Send(create));
  ASSERT_TRUE(flood.Receive().value().has_room_joined());

  wire::ClientMessage call;
  call.mutable_call()->set_method("Spam");
  std::string burst;
  for (int i = 0; i < 70; ++i) burst += EncodeFrame(call);
  ASSERT_TRUE(flood.SendBytes(burst));
  // Over the limit but under twice the limit: a warning, the connection stays.
  bool warned = false;
  while (auto message = flood.Receive(milliseconds(300))) {
    if (message->has_error() && message->error().code() == wire::ERROR_RATE_LIMITED) warned = true;
  }
  EXPECT_TRUE(warned);

  burst.clear();
  for (int i = 0; i < 1000; ++i) burst += EncodeFrame(call);
  flood.SendBytes(burst);
  EXPECT_EQ(flood.WaitForDisconnect(), wire::ERROR_FLOODING);
  ExpectPlayersStillServed("a flood");
}

TEST_F(AbuseTest, ClientThatStopsReadingIsDroppedNotBuffered) {
  StartWithPlayers({"--max-frame-bytes", "16384", "--max-send-queue-bytes", "32768",
                    "--max-calls-per-second", "100000"});
  auto sender = Connect("sender");
  ASSERT_TRUE(sender->client.CreateRoom("slow-room", RoomOptions{}));
  ASSERT_TRUE(PumpUntil({sender.get()}, [&] { return sender->client.InRoom(); }));

  RawClient slow(server_->port(), 4096);  // a small window so the server's queue fills fast
  ASSERT_TRUE(slow.Hello());
  ASSERT_TRUE(slow.Receive().value().has_welcome());
  wire::ClientMessage join;
  join.mutable_join_room()->set_name("slow-room");
  ASSERT_TRUE(slow.Send(join));
  ASSERT_TRUE(slow.Receive().value().has_room_joined());

  // Roughly 8 KiB per call, sent until the server gives up on the slow reader.
  std::vector<Value> payload(8, std::string(1000, 'p'));
  const bool dropped = PumpUntil(
      {sender.get()},
      [&] {
        for (int i = 0; i < 5; ++i) sender->client.Call("Big", Target::kOthers, payload);
        return sender->events.HasPrefix("left 2");
      },
      std::chrono::seconds(20));
  EXPECT_TRUE(dropped) << "the slow reader was never dropped";
  EXPECT_FALSE(sender->events.HasPrefix("lost"));
  ExpectPlayersStillServed("a slow reader");
}

TEST_F(AbuseTest, PerAddressAndPerClientRoomLimits) {
  StartWithPlayers({"--max-clients-per-address", "4", "--max-rooms-per-client", "2"});
  auto third = Connect("third");
  auto fourth = Connect("fourth");
  TestClient fifth(Settings(server_->port(), "fifth"));
  ASSERT_TRUE(fifth.client.Connect());
  ASSERT_TRUE(PumpUntil({&fifth}, [&] { return fifth.events.HasPrefix("failed"); }));
  EXPECT_EQ(fifth.events.last_disconnect.cause, DisconnectCause::kServerClosed);
  EXPECT_EQ(fifth.events.last_disconnect.server_code, wire::ERROR_TOO_MANY_CONNECTIONS);
  EXPECT_NE(fifth.events.last_disconnect.message.find("127.0.0.1"), std::string::npos);

  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(third->client.CreateRoom("", RoomOptions{}));
    ASSERT_TRUE(PumpUntil({third.get()}, [&] { return third->client.InRoom(); }));
    ASSERT_TRUE(third->client.LeaveRoom());
    ASSERT_TRUE(
        PumpUntil({third.get()}, [&] { return third->client.state() == Client::State::kInLobby; }));
  }
  ASSERT_TRUE(third->client.CreateRoom("", RoomOptions{}));
  ASSERT_TRUE(PumpUntil({third.get()}, [&] { return third->events.HasPrefix("create_failed"); }));
  EXPECT_TRUE(third->events.Has("create_failed ROOM_LIMIT"));
  // Freed places are given out again (the server may take a moment to see the close).
  third.reset();
  fourth.reset();
  std::unique_ptr<TestClient> again;
  for (int attempt = 0; attempt < 50 && !again; ++attempt) {
    again = ConnectedClient(Settings(server_->port(), "again"));
    if (!again) std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_TRUE(again) << "a freed place was not given out again";
  again.reset();
  std::this_thread::sleep_for(milliseconds(100));
  ExpectPlayersStillServed("the limits");
}

}  // namespace
}  // namespace rooms::testing
