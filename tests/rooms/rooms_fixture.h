#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "server_process.h"
#include "test_client.h"

namespace rooms::testing {

// Each test runs its own bluff-rooms process; the server must also exit cleanly at the end.
class RoomsTest : public ::testing::Test {
 protected:
  void StartServer(std::vector<std::string> args = {}) {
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

}  // namespace rooms::testing
