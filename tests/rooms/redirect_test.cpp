// The client library following redirects, against a stand-in node that sends every random
// join elsewhere: it follows with the ticket and the same client id, stops after a few hops,
// and reports a target it cannot parse or reach.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "rooms/wire/frame_codec.h"
#include "support/loopback.h"
#include "test_client.h"

namespace rooms::testing {
namespace {

// Answers hello with a welcome and every random join with a redirect to `target` (its own
// address when empty), one connection after the other.
class RedirectingNode {
 public:
  explicit RedirectingNode(std::string target = {})
      : listener_(io_),
        target_(target.empty() ? "127.0.0.1:" + std::to_string(listener_.port())
                               : std::move(target)) {
    thread_ = std::thread([this] { Serve(); });
  }
  ~RedirectingNode() {
    stopping_ = true;
    // Wakes the accept with a connection of our own.
    std::error_code ignored;
    asio::io_context io;
    testsupport::ConnectLoopback(io, listener_.port(), ignored);
    thread_.join();
  }

  std::uint16_t port() const { return listener_.port(); }
  struct Seen {
    std::vector<std::string> client_ids;  // per connection, from its hello
    int joins = 0;
    int joins_with_ticket = 0;
  };
  Seen seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  void Serve() {
    while (!stopping_) {
      std::error_code error;
      auto socket = listener_.Accept();
      if (stopping_) return;
      FrameDecoder decoder(1 << 20);
      char buffer[4096];
      for (;;) {
        const std::size_t n = socket.read_some(asio::buffer(buffer), error);
        if (error) break;
        decoder.Feed(std::string_view(buffer, n));
        std::string_view body;
        while (decoder.Next(body) == FrameDecoder::Status::kFrame) {
          wire::ClientMessage message;
          message.ParseFromArray(body.data(), static_cast<int>(body.size()));
          wire::ServerMessage answer;
          if (message.has_hello()) {
            std::lock_guard lock(mutex_);
            seen_.client_ids.push_back(message.hello().client_id());
            answer.mutable_welcome()->set_protocol(kProtocolVersion);
          } else if (message.has_join_random()) {
            std::lock_guard lock(mutex_);
            ++seen_.joins;
            if (message.join_random().has_ticket()) ++seen_.joins_with_ticket;
            auto& redirect = *answer.mutable_redirect();
            redirect.set_operation(wire::OP_JOIN_RANDOM);
            redirect.set_address(target_);
            redirect.set_room("elsewhere");
            redirect.mutable_ticket()->set_node_id("other");
          } else {
            continue;
          }
          asio::write(socket, asio::buffer(EncodeFrame(answer)), error);
        }
      }
    }
  }

  asio::io_context io_;
  testsupport::LoopbackListener listener_;
  const std::string target_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  Seen seen_;
  std::thread thread_;
};

TEST(ClientRedirect, FollowsWithTheTicketAndTheSameIdentityButNotForever) {
  RedirectingNode node;
  auto client = ConnectedClient(Settings(node.port(), "hopper"));
  ASSERT_TRUE(client);
  ASSERT_TRUE(client->client.JoinRandomRoom({}));
  ASSERT_TRUE(PumpUntil({client.get()}, [&] { return client->events.HasPrefix("random_failed"); }));
  EXPECT_TRUE(client->events.Has("random_failed DIRECTORY_UNAVAILABLE"));
  const auto seen = node.seen();
  EXPECT_EQ(seen.client_ids.size(), 4u) << "the first connection and three redirects";
  EXPECT_EQ(seen.joins, 4);
  EXPECT_EQ(seen.joins_with_ticket, 3);
  for (const auto& id : seen.client_ids) EXPECT_EQ(id, seen.client_ids.front());
  EXPECT_FALSE(seen.client_ids.front().empty());
  // The game heard of one failed join and nothing else.
  EXPECT_EQ(client->events.Count("lobby"), 1);
  EXPECT_FALSE(client->events.HasPrefix("lost"));
}

TEST(ClientRedirect, ATargetThatIsNoAddressFailsTheJoinAndKeepsTheConnection) {
  RedirectingNode node("not-an-address");
  auto client = ConnectedClient(Settings(node.port(), "stayer"));
  ASSERT_TRUE(client);
  ASSERT_TRUE(client->client.JoinRandomRoom({}));
  ASSERT_TRUE(PumpUntil({client.get()}, [&] { return client->events.HasPrefix("random_failed"); }));
  EXPECT_TRUE(client->events.Has("random_failed DIRECTORY_UNAVAILABLE"));
  EXPECT_EQ(client->client.state(), Client::State::kInLobby);
}

TEST(ClientRedirect, ATargetThatCannotBeReachedIsALostConnection) {
  RedirectingNode node("127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort()));
  auto client = ConnectedClient(Settings(node.port(), "stranded"));
  ASSERT_TRUE(client);
  ASSERT_TRUE(client->client.JoinRandomRoom({}));
  ASSERT_TRUE(PumpUntil({client.get()}, [&] { return client->events.HasPrefix("lost"); }));
  EXPECT_TRUE(client->events.Has("lost connect failed NONE"));
  EXPECT_EQ(client->client.state(), Client::State::kDisconnected);
}

}  // namespace
}  // namespace rooms::testing
