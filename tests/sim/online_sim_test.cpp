// bluff-sim --online as a user runs it: the real binary, its bot clients at the tables of a real
// bluff-rooms on an ephemeral loopback port, its JSON report read back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rooms/server_process.h"

namespace {

struct SimRun {
  int status = -1;
  std::string out;
};

// Runs bluff-sim with `args` to its end; what it printed on stdout and its exit status.
SimRun RunSim(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(BLUFF_SIM_BINARY));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(BLUFF_SIM_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  SimRun run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    run.out.append(buffer, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(OnlineSim, TwoThreeSeatTablesPlayTheirMatchesToTheEndWithoutADesync) {
  rooms::testing::ServerProcess server;
  // The bots come in a second apart, so the first three fill one table and the next three the
  // other, and they think briefly, so the matches take about a minute.
  const SimRun run = RunSim({"--online", "--tables", "2", "--seats", "3", "--matches", "1",
                             "--rooms", "127.0.0.1:" + std::to_string(server.port()), "--think",
                             "0.3", "--start-spread", "6", "--json"});
  ASSERT_EQ(run.status, 0) << run.out;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["clients"], 6);
  EXPECT_EQ(report["desyncs"], 0) << report["problems"];
  EXPECT_EQ(report["violations"], 0) << report["problems"];
  EXPECT_EQ(report["matchesStarted"], 2);
  EXPECT_EQ(report["matchesFinished"], 2);
  EXPECT_EQ(report["matchesInterrupted"], 0);
  EXPECT_EQ(report["matchesOffline"], 0);
  EXPECT_EQ(report["refusals"], 0);
  EXPECT_TRUE(report["clientErrors"].empty()) << report["clientErrors"];
  // Every move of every table was compared with the two other tables' (a match has more than
  // the deal and a few moves).
  EXPECT_GT(report["comparisons"].get<long long>(), 2 * 2 * 10);
  EXPECT_GT(report["latencyP99Ms"].get<double>(), 0);
  EXPECT_GT(report["peakRssKiBPerClient"].get<double>(), 0);
  EXPECT_GT(report["cpuCoresPerClient"].get<double>(), 0);
}

TEST(OnlineSim, NoServerMeansNoOnlineMatchAndAFailedRun) {
  // A privileged port nobody listens on (a freed ephemeral one could be another test's server
  // by the time the bots connect).
  const SimRun run = RunSim({"--online", "--tables", "1", "--seats", "2", "--rooms", "127.0.0.1:1",
                             "--duration", "3", "--grace", "0"});
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("NO ONLINE MATCH STARTED"), std::string::npos) << run.out;
}

TEST(OnlineSim, ABadRoomsAddressIsRefusedBeforeAnythingStarts) {
  const SimRun run = RunSim({"--online", "--rooms", "localhost:99999"});
  EXPECT_EQ(run.status, 2) << run.out;
}

}  // namespace
