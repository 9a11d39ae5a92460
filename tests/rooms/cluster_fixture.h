#pragma once
// Three bluff-rooms nodes over one real redis-server, all on loopback, for the tests of the
// room service as several nodes.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "raw_client.h"
#include "redis_process.h"
#include "server_process.h"
#include "test_client.h"

namespace rooms::testing {

inline constexpr const char* kTicketSecret = "test-secret-shared-by-the-nodes";
inline constexpr int kHeartbeatMs = 1500;
inline constexpr int kTicketMs = 3000;

class ClusterTest : public ::testing::Test {
 protected:
  static constexpr int kNodes = 3;

  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<ServerProcess> StartNode(int index);
  static std::string NodeId(int index) { return "node" + std::to_string(index); }
  std::uint16_t port(int index) const { return nodes_[index]->port(); }
  std::unique_ptr<TestClient> ConnectTo(int index, const std::string& nick,
                                        std::shared_ptr<NetworkThread> network = nullptr);
  // The id of the node the directory says hosts the room; empty when it lists none.
  std::string HostOf(const std::string& room);
  // A bare connection to a node that has said hello as client `client_id`.
  std::unique_ptr<RawClient> RawHello(int index, const std::string& client_id);
  // kill -9: the node gets no chance to leave the directory.
  void Crash(int index);

  std::unique_ptr<RedisProcess> redis_;
  std::array<std::unique_ptr<ServerProcess>, kNodes> nodes_;
  std::array<bool, kNodes> crashed_{};
};

}  // namespace rooms::testing
