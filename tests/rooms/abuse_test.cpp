// Clients that send garbage, cut frames short, announce huge frames, flood, or stop reading
// are dropped with a reason, and everyone else keeps being served.
#include <fstream>
#include <optional>
#include <random>
#include <regex>

#include "raw_client.h"
#include "rooms_fixture.h"
#include "support/loopback.h"

namespace rooms::testing {
namespace {

using std::chrono::milliseconds;

#ifdef BLUFF_ROOMS_SERVER_SANITIZED
constexpr bool kServerUnderSanitizer = true;
#else
constexpr bool kServerUnderSanitizer = false;
#endif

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

  static constexpr std::size_t kSendLimit = 32768;

  // A sender in a room with a raw client that reads nothing after it has joined; its small
  // receive window leaves the kernel less to hold for it.
  void StartWithSlowReader() {
    StartWithPlayers({"--max-frame-bytes", "16384", "--max-send-queue-bytes",
                      std::to_string(kSendLimit), "--max-calls-per-second", "100000"});
    sender_ = Connect("sender");
    ASSERT_TRUE(sender_->client.CreateRoom("slow-room", RoomOptions{}));
    ASSERT_TRUE(PumpUntil({sender_.get()}, [&] { return sender_->client.InRoom(); }));
    slow_.emplace(server_->port(), 4096);
    ASSERT_TRUE(slow_->Hello());
    ASSERT_TRUE(slow_->Receive().value().has_welcome());
    wire::ClientMessage join;
    join.mutable_join_room()->set_name("slow-room");
    ASSERT_TRUE(slow_->Send(join));
    ASSERT_TRUE(slow_->Receive().value().has_room_joined());
  }

  // The server says why it dropped the slow reader, with what it owed it then: never more
  // than the limit, and the frame it refused would have passed it.
  void ExpectDropForTheSendLimitLogged() {
    ASSERT_TRUE(server_->WaitForOutput("more would pass the limit")) << server_->Output();
    const std::string output = server_->Output();
    std::smatch drop;
    ASSERT_TRUE(std::regex_search(output, drop,
                                  std::regex(R"(dropping client [^:]+: owing the peer (\d+) )"
                                             R"(bytes, (\d+) more would pass the limit of (\d+))")))
        << output;
    const std::size_t owed = std::stoul(drop[1]);
    const std::size_t refused = std::stoul(drop[2]);
    EXPECT_EQ(std::stoul(drop[3]), kSendLimit);
    EXPECT_LE(owed, kSendLimit);
    EXPECT_GT(owed + refused, kSendLimit);
  }

  std::unique_ptr<TestClient> alice_;
  std::unique_ptr<TestClient> bob_;
  int round_ = 0;
  std::unique_ptr<TestClient> sender_;
  std::optional<RawClient> slow_;
};

// What the server sends for a call "Big" from actor 1 with `args`, header included.
std::size_t DeliveredFrameBytes(const std::vector<Value>& args) {
  wire::ServerMessage message;
  auto& call = *message.mutable_call();
  call.set_sender(1);
  call.set_method("Big");
  for (const auto& arg : args) ToWire(arg, *call.add_args());
  return EncodeFrame(message).size();
}

// Call arguments whose delivered frame is as large as it can be within `bytes`: strings of up
// to 1000 bytes (the server takes at most 1024), the last one cut to fit.
std::vector<Value> PayloadForFramesOf(std::size_t bytes) {
  std::vector<Value> args;
  while (DeliveredFrameBytes(args) < bytes) args.emplace_back(std::string(1000, 'p'));
  while (DeliveredFrameBytes(args) > bytes) std::get<std::string>(args.back()).pop_back();
  return args;
}

// Pings until one is answered. Requests over the rate limit are dropped until the second is
// over, so a pong shows the connection outlived the flood; a ping every 200 ms stays far below
// twice the limit. False when the server drops the connection or nothing answers within 5 s.
bool PingAnswered(RawClient& client) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (std::uint64_t nonce = 1; std::chrono::steady_clock::now() < deadline; ++nonce) {
    wire::ClientMessage ping;
    ping.mutable_ping()->set_nonce(nonce);
    if (!client.Send(ping)) return false;
    const auto next_ping = std::chrono::steady_clock::now() + milliseconds(200);
    while (std::chrono::steady_clock::now() < next_ping) {
      const auto message = client.Receive(
          std::chrono::duration_cast<milliseconds>(next_ping - std::chrono::steady_clock::now()));
      if (message && message->has_pong()) return true;
      if ((message && message->has_disconnect()) || client.WaitForClose(milliseconds(0))) {
        return false;
      }
    }
  }
  return false;
}

std::string Header(std::uint32_t size) {
  std::string header(kFrameHeaderBytes, '\0');
  WriteFrameHeader(size, header.data());
  return header;
}

TEST_P(AbuseTest, BadFramesAreDroppedWithAReason) {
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

TEST_P(AbuseTest, TruncatedFramesDoNotDisturbOthers) {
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

TEST_P(AbuseTest, FloodingClientIsRateLimitedThenDropped) {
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
  while (auto message = flood.Receive()) {
    if (message->has_disconnect()) break;
    if (message->has_error() && message->error().code() == wire::ERROR_RATE_LIMITED) {
      warned = true;
      break;
    }
  }
  EXPECT_TRUE(warned);
  EXPECT_TRUE(PingAnswered(flood)) << "the connection did not outlive the first burst";

  burst.clear();
  for (int i = 0; i < 1000; ++i) burst += EncodeFrame(call);
  flood.SendBytes(burst);
  EXPECT_EQ(flood.WaitForDisconnect(), wire::ERROR_FLOODING);
  ExpectPlayersStillServed("a flood");
}

TEST_P(AbuseTest, ClientThatStopsReadingIsDroppedNotBuffered) {
  ASSERT_NO_FATAL_FAILURE(StartWithSlowReader());
  // Roughly 8 KiB per call, sent until the server gives up on the slow reader.
  std::vector<Value> payload(8, std::string(1000, 'p'));
  const bool dropped = PumpUntil(
      {sender_.get()},
      [&] {
        for (int i = 0; i < 5; ++i) sender_->client.Call("Big", Target::kOthers, payload);
        return sender_->events.HasPrefix("left 2");
      },
      std::chrono::seconds(20));
  EXPECT_TRUE(dropped) << "the slow reader was never dropped";
  EXPECT_FALSE(sender_->events.HasPrefix("lost"));
  EXPECT_TRUE(slow_->WaitForClose()) << "the slow reader's connection stayed open";
  ExpectDropForTheSendLimitLogged();
  ExpectPlayersStillServed("a slow reader");
}

TEST_P(AbuseTest, SlowReaderIsDroppedBeforeItIsOwedMoreThanTheLimit) {
  ASSERT_NO_FATAL_FAILURE(StartWithSlowReader());
  // One call's frame is a quarter of the limit, so four fill it: a count that left out the
  // part of a frame the kernel has not taken yet would hold more than the limit.
  const std::vector<Value> payload = PayloadForFramesOf(kSendLimit / 4);
  const std::size_t frame_bytes = DeliveredFrameBytes(payload);
  const std::size_t received_before = slow_->bytes_received();

  // One call at a time, each followed by two round trips through the room (calls to the
  // master, which is the sender). The server has one thread and does everything in turn: the
  // first answer shows that the room has handed the call on, and by the second the room has
  // also heard of a drop that call caused.
  int marks = 0;
  const auto round_trip = [&] {
    const std::string mark = "call 1 Mark " + std::to_string(++marks);
    return sender_->client.Call("Mark", Target::kMaster, {marks}) &&
           PumpUntil({sender_.get()}, [&] { return sender_->events.Has(mark); });
  };
  // The server's kernel buffer for the slow reader may hold megabytes (with --send-buffer-bytes
  // 0) before the server has to hold anything itself.
  constexpr std::size_t kGiveUpBytes = 64 << 20;
  std::size_t calls = 0;
  while (!sender_->events.HasPrefix("left 2")) {
    ASSERT_LT(calls * frame_bytes, kGiveUpBytes) << "the slow reader was never dropped";
    ASSERT_TRUE(sender_->client.Call("Big", Target::kOthers, payload));
    ++calls;
    ASSERT_TRUE(round_trip());
    ASSERT_TRUE(round_trip());
    ASSERT_FALSE(sender_->events.HasPrefix("error")) << sender_->events.last_error_message;
  }
  // The last call found the limit; the ones before were taken. What reaches the slow reader
  // once the server has closed is what the kernel had taken of them; the rest was owed.
  const std::size_t taken = (calls - 1) * frame_bytes;
  ASSERT_TRUE(slow_->WaitForClose()) << "the slow reader's connection stayed open";
  const std::size_t sent_by_kernel = slow_->bytes_received() - received_before;
  ASSERT_LE(sent_by_kernel, taken);
  EXPECT_LE(taken - sent_by_kernel, kSendLimit)
      << "owed " << taken - sent_by_kernel << " bytes in " << calls - 1 << " calls of "
      << frame_bytes << " bytes, of which the kernel took " << sent_by_kernel;
  ExpectDropForTheSendLimitLogged();
  ExpectPlayersStillServed("a slow reader");
}

TEST_P(AbuseTest, SilentConnectionsLeaveRoomForHonestClients) {
  // Silent connections up to the whole cap, as if from many addresses each under its limit.
  // The handshake time-out is far off: only the budget for connections without a hello can
  // make room.
  constexpr int kMaxClients = 12;
  constexpr int kUnauthenticated = 4;
  StartServer({"--max-clients", std::to_string(kMaxClients), "--max-unauthenticated-clients",
               std::to_string(kUnauthenticated), "--max-clients-per-address", "100",
               "--handshake-timeout-ms", "600000"});
  std::vector<std::unique_ptr<RawClient>> silent;
  for (int i = 0; i < kMaxClients; ++i)
    silent.push_back(std::make_unique<RawClient>(server_->port()));

  // The server accepts in order, so the honest clients arrive after every silent one.
  alice_ = Connect("alice");
  ASSERT_TRUE(alice_) << "an honest client found no slot";
  bob_ = Connect("bob");
  ASSERT_TRUE(bob_) << "an honest client found no slot";
  ASSERT_TRUE(JoinOrCreateTable(*alice_, 2));
  ASSERT_TRUE(JoinOrCreateTable(*bob_, 2));
  ExpectPlayersStillServed("silent connections filled the cap");

  // The oldest silent connections made room, and were told why.
  for (int i = 0; i < kMaxClients - kUnauthenticated; ++i) {
    EXPECT_EQ(silent[i]->WaitForDisconnect(), wire::ERROR_HANDSHAKE_TIMEOUT) << "silent " << i;
  }
  EXPECT_FALSE(silent.back()->WaitForClose(milliseconds(0))) << "the newest was dropped";
}

std::size_t CountOf(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The suppressed-line count of the latest stats line; -1 before the first.
long LastSuppressedCount(const std::string& output) {
  static const std::regex kSuppressed(R"(log_suppressed=(\d+))");
  long last = -1;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), kSuppressed);
       it != std::sregex_iterator(); ++it) {
    last = std::stol((*it)[1]);
  }
  return last;
}

TEST_P(AbuseTest, HostileBurstWritesABoundedLog) {
  constexpr int kLinesPerSecond = 5;
  StartWithPlayers({"--max-log-lines-per-second", std::to_string(kLinesPerSecond),
                    "--stats-interval", "1", "--log-level", "info"});
  // A nick name that is not UTF-8: protobuf itself refuses the frame, and would say so.
  wire::ClientMessage hello;
  hello.mutable_hello()->set_protocol(kProtocolVersion);
  hello.mutable_hello()->set_version_tag(kTag);
  hello.mutable_hello()->set_nick_name("@@");
  std::string not_utf8 = EncodeFrame(hello);
  not_utf8.replace(not_utf8.find("@@"), 2, "\xff\xfe");
  wire::ClientMessage early;
  early.mutable_list_rooms();
  struct Case {
    std::string bytes;
    wire::ErrorCode expected;
  };
  const std::vector<Case> cases = {
      {not_utf8, wire::ERROR_MALFORMED},
      {Header(3) + "\xff\xff\xff", wire::ERROR_MALFORMED},
      {EncodeFrame(early), wire::ERROR_NOT_CONNECTED},
  };

  constexpr int kHostile = 150;
  const auto burst_start = std::chrono::steady_clock::now();
  for (int i = 0; i < kHostile; ++i) {
    const auto& test = cases[i % cases.size()];
    RawClient hostile(server_->port());
    hostile.SendBytes(test.bytes);
    ASSERT_EQ(hostile.WaitForDisconnect(), test.expected) << "hostile client " << i;
  }
  // Every drop is logged before its goodbye is sent, so no drop line comes after this.
  const auto burst_seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now() - burst_start)
                                 .count();

  // Each drop is either logged or counted in the stats line.
  server_->WaitForOutput([](const std::string& output) {
    return static_cast<long>(CountOf(output, "dropping client")) + LastSuppressedCount(output) >=
           kHostile;
  });
  const std::string output = server_->Output();
  const std::size_t logged = CountOf(output, "dropping client");
  EXPECT_EQ(logged + LastSuppressedCount(output), static_cast<std::size_t>(kHostile)) << output;
  // The burst touched at most burst_seconds + 1 one-second windows.
  EXPECT_LE(logged, static_cast<std::size_t>(kLinesPerSecond * (burst_seconds + 2))) << output;
  EXPECT_EQ(CountOf(output, "UTF-8"), 0u) << output;
  EXPECT_EQ(CountOf(output, "libprotobuf"), 0u) << output;
  ExpectPlayersStillServed("a burst of hostile clients");
}

// A field of /proc/<pid>/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
long StatusKiB(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

TEST_P(AbuseTest, StalledReadersAreDroppedWithinTheTotalSendBudget) {
  // Each stalled reader may be owed a whole MiB, but all of them together only two.
  constexpr std::size_t kPerClient = 1 << 20;
  constexpr std::size_t kTotal = 2 << 20;
  // Enough readers that without the total budget they would be owed far more (24 MiB) than
  // the budget and the server's own overhead on eight threads together.
  constexpr int kRooms = 24;
  StartWithPlayers({"--max-send-queue-bytes", std::to_string(kPerClient), "--max-total-send-bytes",
                    std::to_string(kTotal), "--send-buffer-bytes", "16384",
                    "--max-calls-per-second", "1000000", "--max-clients-per-address", "100"});

  // Rooms of a sender and a reader that stops reading once it has joined.
  struct Pair {
    std::unique_ptr<RawClient> sender;
    std::unique_ptr<RawClient> reader;
    bool reader_left = false;
  };
  std::vector<Pair> rooms(kRooms);
  for (int i = 0; i < kRooms; ++i) {
    auto& room = rooms[i];
    const std::string name = "stall-" + std::to_string(i);
    room.sender = std::make_unique<RawClient>(server_->port());
    ASSERT_TRUE(room.sender->Hello());
    ASSERT_TRUE(room.sender->Receive().value().has_welcome());
    wire::ClientMessage create;
    create.mutable_create_room()->set_name(name);
    create.mutable_create_room()->set_max_players(2);
    ASSERT_TRUE(room.sender->Send(create));
    ASSERT_TRUE(room.sender->Receive().value().has_room_joined());
    room.reader = std::make_unique<RawClient>(server_->port(), 4096);
    ASSERT_TRUE(room.reader->Hello());
    ASSERT_TRUE(room.reader->Receive().value().has_welcome());
    wire::ClientMessage join;
    join.mutable_join_room()->set_name(name);
    ASSERT_TRUE(room.reader->Send(join));
    ASSERT_TRUE(room.reader->Receive().value().has_room_joined());
    ASSERT_TRUE(room.sender->Receive().value().has_player_entered());
  }
  const long rss_before = StatusKiB(server_->pid(), "VmRSS");
  ASSERT_GT(rss_before, 0);

  // Calls of about 30 KiB, a few per sender in turn, so that every reader is owed about as
  // much as the others, until every reader has been dropped.
  wire::ClientMessage call;
  call.mutable_call()->set_method("Big");
  call.mutable_call()->set_target(wire::TARGET_OTHERS);
  for (int i = 0; i < 30; ++i)
    call.mutable_call()->add_args()->set_string_value(std::string(1000, 'p'));
  std::string burst;
  for (int i = 0; i < 4; ++i) burst += EncodeFrame(call);
  constexpr std::size_t kGiveUpBytes = 64 << 20;  // per sender
  std::size_t sent = 0;
  int readers_left = 0;
  while (readers_left < kRooms) {
    ASSERT_LT(sent, kGiveUpBytes) << "stalled readers were never dropped";
    for (auto& room : rooms) {
      if (room.reader_left) continue;
      ASSERT_TRUE(room.sender->SendBytes(burst));
      while (auto message = room.sender->Receive(milliseconds(0))) {
        ASSERT_FALSE(message->has_disconnect()) << "a sender was dropped";
        if (message->has_player_left()) {
          room.reader_left = true;
          ++readers_left;
        }
      }
    }
    sent += burst.size();
  }
  const long peak = StatusKiB(server_->pid(), "VmHWM");
  const std::string output = server_->Output();
  // Without the total budget the readers would be owed up to kRooms MiB at once. What the
  // server holds besides the frames owed (buffers, parsing) is given 3 MiB, and a MiB for
  // each further thread: each parses and encodes in an allocator arena of its own, and
  // checks the budget after its own batch.
  const long bound =
      rss_before + static_cast<long>(kTotal / 1024) + 3 * 1024 + (GetParam() - 1) * 1024;
  // A sanitizer's shadow memory (and ASan's quarantine) is resident too, and grows with every
  // byte touched.
  if (!kServerUnderSanitizer) {
    EXPECT_LE(peak, bound) << "peak resident " << peak << " KiB, " << rss_before
                           << " KiB before the stalled readers were sent anything";
  }
  EXPECT_NE(output.find("over the budget of " + std::to_string(kTotal)), std::string::npos)
      << output;
  ExpectPlayersStillServed("stalled readers over the total send budget");
}

TEST_P(AbuseTest, StalledReaderIsFoundBeforeTheKernelHoldsMuchForIt) {
  // A small kernel send buffer: the server itself soon owes the stalled reader its limit.
  constexpr std::size_t kPerClient = 64 << 10;
  constexpr int kSendBuffer = 16 << 10;
  StartWithPlayers({"--max-send-queue-bytes", std::to_string(kPerClient), "--send-buffer-bytes",
                    std::to_string(kSendBuffer), "--max-calls-per-second", "1000000"});
  RawClient sender(server_->port());
  ASSERT_TRUE(sender.Hello());
  ASSERT_TRUE(sender.Receive().value().has_welcome());
  wire::ClientMessage create;
  create.mutable_create_room()->set_name("stall");
  create.mutable_create_room()->set_max_players(2);
  ASSERT_TRUE(sender.Send(create));
  ASSERT_TRUE(sender.Receive().value().has_room_joined());
  RawClient reader(server_->port(), 4096);
  ASSERT_TRUE(reader.Hello());
  ASSERT_TRUE(reader.Receive().value().has_welcome());
  wire::ClientMessage join;
  join.mutable_join_room()->set_name("stall");
  ASSERT_TRUE(reader.Send(join));
  ASSERT_TRUE(reader.Receive().value().has_room_joined());
  ASSERT_TRUE(sender.Receive().value().has_player_entered());

  wire::ClientMessage big;
  big.mutable_call()->set_method("Big");
  big.mutable_call()->set_target(wire::TARGET_OTHERS);
  for (int i = 0; i < 8; ++i)
    big.mutable_call()->add_args()->set_string_value(std::string(1000, 'p'));
  wire::ClientMessage mark;
  mark.mutable_call()->set_method("Mark");
  mark.mutable_call()->set_target(wire::TARGET_MASTER);
  bool reader_left = false;
  // A call to the master, the sender itself, comes back once the room has handed on
  // everything before it; the second one also brings any drop the first caused.
  const auto round_trip = [&] {
    if (!sender.Send(mark)) return false;
    while (auto message = sender.Receive()) {
      if (message->has_call() && message->call().method() == "Mark") return true;
      if (message->has_player_left()) reader_left = true;
    }
    return false;
  };
  constexpr std::size_t kGiveUpBytes = 64 << 20;
  std::size_t handed_on = 0;
  while (!reader_left) {
    ASSERT_LT(handed_on, kGiveUpBytes) << "the stalled reader was never dropped";
    ASSERT_TRUE(sender.Send(big));
    handed_on += EncodeFrame(big).size();
    ASSERT_TRUE(round_trip());
    ASSERT_TRUE(round_trip());
  }
  // What the kernels held for the reader is what was handed on beyond the server's own limit.
  EXPECT_LE(handed_on, kPerClient + 8 * kSendBuffer)
      << "handed on " << handed_on << " bytes before the stalled reader was dropped";
  ExpectPlayersStillServed("a stalled reader");
}

TEST_P(AbuseTest, PerAddressAndPerClientRoomLimits) {
  StartWithPlayers({"--max-clients-per-address", "4", "--max-rooms-per-client", "2"});
  auto third = Connect("third");
  auto fourth = Connect("fourth");
  TestClient fifth(Settings(server_->port(), "fifth"));
  ASSERT_TRUE(fifth.client.Connect());
  ASSERT_TRUE(PumpUntil({&fifth}, [&] { return fifth.events.HasPrefix("failed"); }));
  EXPECT_EQ(fifth.events.last_disconnect.cause, DisconnectCause::kServerClosed);
  EXPECT_EQ(fifth.events.last_disconnect.server_code, wire::ERROR_TOO_MANY_CONNECTIONS);
  EXPECT_NE(fifth.events.last_disconnect.message.find(testsupport::kLoopbackHost),
            std::string::npos);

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

  // Freed places are given out again. A departure is watched from a room: with one server
  // thread the server forgets a connection before its room hears that it went, so the place
  // is free once the others are told.
  ASSERT_TRUE(fourth->client.CreateRoom("watch", RoomOptions{}));
  ASSERT_TRUE(PumpUntil({fourth.get()}, [&] { return fourth->client.InRoom(); }));
  ASSERT_TRUE(third->client.JoinRoom("watch"));
  ASSERT_TRUE(PumpUntil({third.get(), fourth.get()}, [&] {
    return third->client.InRoom() && fourth->events.Has("entered 2 third");
  }));
  third.reset();
  ASSERT_TRUE(PumpUntil({fourth.get()}, [&] { return fourth->events.Has("left 2 third"); }));
  auto again = ConnectedClient(Settings(server_->port(), "again"));
  ASSERT_TRUE(again) << "a freed place was not given out again";
  // The newcomer below needs the fourth place too.
  ASSERT_TRUE(again->client.JoinRoom("watch"));
  ASSERT_TRUE(PumpUntil({again.get(), fourth.get()}, [&] {
    return again->client.InRoom() && fourth->events.Has("entered 3 again");
  }));
  fourth.reset();
  ASSERT_TRUE(PumpUntil({again.get()}, [&] { return again->events.Has("left 1 fourth"); }));
  ExpectPlayersStillServed("the limits");
}

ROOMS_ON_EVERY_THREAD_COUNT(AbuseTest);

}  // namespace
}  // namespace rooms::testing
