// The bluff-rooms program itself: help, flags and environment, refusal of bad settings.
#include <gtest/gtest.h>

#include <csignal>

#include "rooms_fixture.h"
#include "server_process.h"
#include "support/loopback.h"
#include "test_client.h"

namespace rooms::testing {
namespace {

// The server's flags for loopback and a free port, then `extra`.
std::vector<std::string> OnLoopback(std::vector<std::string> extra) {
  auto args = testsupport::LoopbackServerArgs();
  // The extras are appended after the loopback flags, so OnLoopback({"--threads", "0"}) yields the
  // address and port flags followed by --threads 0.
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST(RoomsBinary, HelpListsTheSettingsAndTheirEnvironmentVariables) {
  std::string output;
  EXPECT_EQ(RunServerToExit({"--help"}, output), 0);
  // Each name is searched for on its own, so the layout and order of the help text may change
  // freely while a setting that drops out of it is reported by name.
  for (const char* expected :
       {"--port", "--threads", "--max-frame-bytes", "--max-calls-per-second", "--idle-timeout-ms",
        "BLUFF_ROOMS_ADDRESS", "BLUFF_ROOMS_PORT", "one per core"}) {
    EXPECT_NE(output.find(expected), std::string::npos) << expected;
  }
}

TEST(RoomsBinary, BadSettingsAreRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message_part;
  };
  // Each case pairs arguments with a piece of text the refusal must contain. The address case
  // spells out its own port and address because the address is itself the setting under test.
  const std::vector<Case> cases = {
      {OnLoopback({"--threads", "0"}), "threads"},
      {{"--port", "0", "--address", "not-an-address"}, "not-an-address"},
      {OnLoopback({"--max-frame-bytes", "10"}), "frame"},
      {{"--no-such-flag"}, "no-such-flag"},
  };
  for (const auto& test : cases) {
    std::string output;
    EXPECT_NE(RunServerToExit(test.args, output), 0) << test.message_part;
    // A non-zero exit alone could come from some other failure, so the output must also mention
    // the setting that was wrong.
    EXPECT_NE(output.find(test.message_part), std::string::npos) << output;
  }
}

// The parameter is the number of server threads: each must stop cleanly.
class RoomsBinaryThreads : public ::testing::TestWithParam<int> {};

TEST_P(RoomsBinaryThreads, LogsAStatsLineEveryIntervalAndStopsCleanlyOnSigint) {
  std::string output;
  // The run has to outlast one stats interval before SIGINT ends it, or the stats line looked for
  // below would never have been printed.
  const int code = RunServerToExit(
      OnLoopback({"--stats-interval", "1", "--threads", std::to_string(GetParam())}), output, 1500,
      SIGINT);
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find(std::string("listening on ") + testsupport::kLoopbackHost + ":"),
            std::string::npos)
      << output;
  // No client connects during this run, so both counts in the line are zero.
  EXPECT_NE(output.find("stats: clients=0 rooms=0"), std::string::npos) << output;
  EXPECT_NE(output.find("shutting down"), std::string::npos) << output;
}

TEST(RoomsBinary, EnvironmentConfiguresTheServer) {
  // Settings from the environment: a tiny per-address limit shows that they were taken.
  ServerProcess server({}, {"BLUFF_ROOMS_MAX_CLIENTS_PER_ADDRESS=1", "BLUFF_ROOMS_THREADS=2"});
  // The first client stays in scope to the end of the test and so keeps holding the single
  // connection its address is allowed.
  auto first = ConnectedClient(Settings(server.port(), "first"));
  ASSERT_TRUE(first);
  TestClient second(Settings(server.port(), "second"));
  // Connect() succeeds here even though the server will turn the client away: the refusal arrives
  // later, as an event seen while pumping.
  ASSERT_TRUE(second.client.Connect());
  ASSERT_TRUE(PumpUntil({&second}, [&] { return second.events.HasPrefix("failed"); }));
  // The code tells the per-address limit apart from any other reason for a failed connection.
  EXPECT_EQ(second.events.last_disconnect.server_code, wire::ERROR_TOO_MANY_CONNECTIONS);
  EXPECT_EQ(server.Stop(), 0);
}

ROOMS_ON_EVERY_THREAD_COUNT(RoomsBinaryThreads);

}  // namespace
}  // namespace rooms::testing
