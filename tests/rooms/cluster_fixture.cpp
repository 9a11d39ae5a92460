/*
 * Gives each test three server processes that share one redis-server, and stops them again
 * afterwards. SetUp starts Redis first because every node is given its URL as the directory. Tests
 * then reach a node by its index, through a full client or a raw connection, while HostOf reads
 * the directory straight from Redis, past the nodes. Crash and TearDown share crashed_, so that a
 * killed node is not expected to exit cleanly.
 */
#include "cluster_fixture.h"

#include <signal.h>

#include <cstdio>

namespace rooms::testing {

void ClusterTest::SetUp() {
  // GoogleTest still runs TearDown after a skip, and nodes_ is then all null, which is why
  // TearDown passes over empty entries.
  if (RedisProcess::FindBinary().empty()) {
    GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
  }
  redis_ = std::make_unique<RedisProcess>();
  for (int i = 0; i < kNodes; ++i) nodes_[i] = StartNode(i);
}

std::unique_ptr<ServerProcess> ClusterTest::StartNode(int index) {
  return std::make_unique<ServerProcess>(
      std::vector<std::string>{
          "--directory", redis_->url(), "--node-id", NodeId(index), "--public-address",
          "127.0.0.1:0", "--heartbeat-ms", std::to_string(kHeartbeatMs), "--ticket-ttl-ms",
          std::to_string(kTicketMs), "--threads", "2", "--max-clients-per-address", "400"},
      std::vector<std::string>{std::string("BLUFF_ROOMS_TICKET_SECRET=") + kTicketSecret});
}

void ClusterTest::TearDown() {
  for (int i = 0; i < kNodes; ++i) {
    if (!nodes_[i]) continue;
    const int status = nodes_[i]->Stop();
    if (!crashed_[i]) {
      EXPECT_EQ(status, 0) << NodeId(i) << " did not exit cleanly";
    }
    if (HasFailure()) {
      // The output is printed after Stop(), so it can include what the node logged while shutting
      // down.
      std::fprintf(stderr, "%s printed:\n%s", NodeId(i).c_str(), nodes_[i]->Output().c_str());
    }
  }
}

std::unique_ptr<TestClient> ClusterTest::ConnectTo(int index, const std::string& nick,
                                                   std::shared_ptr<NetworkThread> network) {
  auto client = std::make_unique<TestClient>(Settings(port(index), nick), std::move(network));
  // Connect() only starts the attempt. The client is handed out once it is in the lobby, and a
  // caller gets null, with a failure recorded, if it never arrives there.
  if (!client->client.Connect() || !PumpUntil({client.get()}, [&] {
        return client->client.state() == Client::State::kInLobby;
      })) {
    ADD_FAILURE() << nick << " could not reach the lobby of " << NodeId(index);
    return nullptr;
  }
  return client;
}

std::string ClusterTest::HostOf(const std::string& room) {
  const auto reply =
      redis_->pool().Command({"HGET", std::string("bluff:room:") + kTag + "\n" + room, "node"});
  return reply.nil() ? std::string() : reply.text;
}

std::unique_ptr<RawClient> ClusterTest::RawHello(int index, const std::string& client_id) {
  auto raw = std::make_unique<RawClient>(port(index));
  wire::ClientMessage hello;
  hello.mutable_hello()->set_protocol(kProtocolVersion);
  hello.mutable_hello()->set_version_tag(kTag);
  hello.mutable_hello()->set_client_id(client_id);
  // The message is received only if the send worked, and a missing answer becomes an empty
  // message, which has no welcome. The connection is returned even after a failure.
  const bool welcomed =
      raw->Send(hello) && raw->Receive().value_or(wire::ServerMessage{}).has_welcome();
  EXPECT_TRUE(welcomed) << "no welcome from " << NodeId(index);
  return raw;
}

void ClusterTest::Crash(int index) {
  // The process object is kept, so TearDown still calls Stop() on it. Setting the flag makes
  // TearDown ignore the exit status the kill leaves behind.
  kill(nodes_[index]->pid(), SIGKILL);
  crashed_[index] = true;
}

}  // namespace rooms::testing
