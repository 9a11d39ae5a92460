#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "server_process.h"
#include "test_client.h"

namespace rooms::testing {

// Each test runs its own bluff-rooms process; the server must also exit cleanly at the end.
// The parameter is the number of server threads (see ROOMS_ON_EVERY_THREAD_COUNT).
class RoomsTest : public ::testing::TestWithParam<int> {
 protected:
  void StartServer(std::vector<std::string> args = {}) {
    if (std::find(args.begin(), args.end(), "--threads") == args.end()) {
      args.emplace_back("--threads");
      args.emplace_back(std::to_string(GetParam()));
    }
    server_ = std::make_unique<ServerProcess>(std::move(args));
  }

  std::unique_ptr<TestClient> Connect(const std::string& nick, const std::string& tag = kTag) {
    auto client = ConnectedClient(Settings(server_->port(), nick, tag));
    EXPECT_TRUE(client) << nick << " could not reach the lobby";
    return client;
  }

  void TearDown() override {
    if (server_) {
      EXPECT_EQ(server_->Stop(), 0) << "bluff-rooms did not exit cleanly";
      if (HasFailure()) std::fprintf(stderr, "bluff-rooms printed:\n%s", server_->Output().c_str());
    }
  }

  std::unique_ptr<ServerProcess> server_;
};

inline std::string ThreadCountName(const ::testing::TestParamInfo<int>& info) {
  return std::to_string(info.param) + "Threads";
}

}  // namespace rooms::testing

// Runs every test of `suite` (a RoomsTest) against servers of 1, 2, 4 and 8 threads: rooms
// and sessions then share a thread, or are spread so that joins move sessions between them.
#define ROOMS_ON_EVERY_THREAD_COUNT(suite)                                      \
  INSTANTIATE_TEST_SUITE_P(ServerThreads, suite, ::testing::Values(1, 2, 4, 8), \
                           ::rooms::testing::ThreadCountName)
