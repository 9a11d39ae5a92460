// The server's Connection without a server: frames queued in one turn leave together, and a
// connection released between two frames goes on, on another thread, with the input that came
// behind and the output not yet sent. The test runs each thread's handlers itself.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rooms/server/connection.h"
#include "rooms/server/server_thread.h"
#include "rooms/wire/rooms.pb.h"
#include "support/loopback.h"

namespace rooms::server {
namespace {

Frame CallFrame(const std::string& method) {
  wire::ServerMessage message;
  message.mutable_call()->set_method(method);
  return std::make_shared<const std::string>(EncodeFrame(message));
}

std::string ClientFrame(const std::string& nick) {
  wire::ClientMessage message;
  message.mutable_set_nick_name()->set_nick_name(nick);
  return EncodeFrame(message);
}

std::string NickOf(std::string_view body) {
  wire::ClientMessage message;
  EXPECT_TRUE(message.ParseFromArray(body.data(), static_cast<int>(body.size())));
  return message.set_nick_name().nick_name();
}

// Reads whole frames from the client's end until `count` have come (or a second has passed).
std::vector<std::string> ReadMethods(asio::ip::tcp::socket& peer, std::size_t count) {
  std::vector<std::string> methods;
  FrameDecoder decoder(64 * 1024);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (methods.size() < count && std::chrono::steady_clock::now() < deadline) {
    std::error_code error;
    char* space = decoder.Prepare(4096);
    const std::size_t n = peer.read_some(asio::buffer(space, 4096), error);
    if (error == asio::error::would_block) continue;
    if (error) break;
    decoder.Commit(n);
    std::string_view body;
    while (decoder.Next(body) == FrameDecoder::Status::kFrame) {
      wire::ServerMessage message;
      EXPECT_TRUE(message.ParseFromArray(body.data(), static_cast<int>(body.size())));
      methods.push_back(message.call().method());
    }
  }
  return methods;
}

class ServerConnectionTest : public ::testing::Test {
 protected:
  ServerConnectionTest() {
    auto pair = testsupport::ConnectedLoopbackPair(first_.io());
    peer_.emplace(std::move(pair.far));
    peer_->non_blocking(true);
    connection_ =
        std::make_shared<Connection>(first_, std::move(pair.near), Connection::Limits{}, link_);
  }

  ServerThread first_{0};
  ServerThread second_{1};
  std::shared_ptr<LinkState> link_ = std::make_shared<LinkState>();
  std::optional<asio::ip::tcp::socket> peer_;
  std::shared_ptr<Connection> connection_;
};

TEST_F(ServerConnectionTest, FramesQueuedInOneTurnLeaveTogetherAtTheFlush) {
  connection_->Start({[](std::string_view) {}, [](auto, const std::string&) {}, nullptr});
  for (const char* method : {"a", "b", "c"}) ASSERT_TRUE(connection_->Send(CallFrame(method)));
  EXPECT_EQ(first_.counters().bytes_out.load(), 0u) << "nothing is written before the flush";
  EXPECT_GT(link_->owed.load(), 0u);
  first_.Drain();  // the flush posted behind the turn
  EXPECT_EQ(link_->owed.load(), 0u);
  EXPECT_EQ(first_.counters().bytes_owed.load(), 0u);
  EXPECT_EQ(ReadMethods(*peer_, 3), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ServerConnectionTest, ReleasedBetweenFramesItGoesOnElsewhereWithWhatWasPending) {
  // The client sends three requests in one write; the first makes the owner move.
  std::vector<std::string> seen_first;
  std::optional<Connection::Carried> carried;
  connection_->Start(
      {[&](std::string_view body) {
         seen_first.push_back(NickOf(body));
         // An answer not yet sent when the connection is handed on.
         ASSERT_TRUE(connection_->Send(CallFrame("answer")));
         if (auto released = connection_->Release()) carried.emplace(std::move(*released));
       },
       [](auto, const std::string& detail) { ADD_FAILURE() << "closed: " << detail; }, nullptr});
  asio::write(*peer_, asio::buffer(ClientFrame("one") + ClientFrame("two") + ClientFrame("three")));
  for (int i = 0; i < 100 && !carried; ++i) first_.Drain();
  ASSERT_TRUE(carried);
  EXPECT_EQ(seen_first, std::vector<std::string>{"one"});
  EXPECT_EQ(first_.counters().bytes_owed.load(), 0u) << "the first thread owes nothing now";

  std::vector<std::string> seen_second;
  auto moved = Connection::Adopt(second_, std::move(*carried), Connection::Limits{}, link_);
  ASSERT_TRUE(moved->Send(CallFrame("joined")));  // queued behind the carried answer
  bool closed = false;
  moved->Start({[&](std::string_view body) { seen_second.push_back(NickOf(body)); },
                [&](auto, const std::string&) { closed = true; }, nullptr});
  EXPECT_EQ(seen_second, (std::vector<std::string>{"two", "three"}));
  second_.Drain();
  first_.Drain();  // what the first thread still had queued for the old one does nothing
  EXPECT_EQ(ReadMethods(*peer_, 2), (std::vector<std::string>{"answer", "joined"}));

  // And it keeps reading on its new thread.
  asio::write(*peer_, asio::buffer(ClientFrame("four")));
  for (int i = 0; i < 100 && seen_second.size() < 3; ++i) second_.Drain();
  EXPECT_EQ(seen_second.back(), "four");
  EXPECT_FALSE(closed);
  moved->Close();
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace rooms::server
