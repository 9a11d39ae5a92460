// FrameSocket's send limit counts every byte still owed to the peer: frames waiting in the queue
// and the part of a batch the kernel has not taken yet. The tests run the socket's handlers
// themselves, so between two polls nothing moves and the count can be checked exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "rooms/net/frame_socket.h"
#include "support/loopback.h"

namespace rooms {
namespace {

constexpr std::size_t kLimit = 64 * 1024;
// The kernel then holds a few kilobytes of a stalled connection, far less than the limit.
constexpr testsupport::SocketBuffers kSmallBuffers{4096, 4096};

// A FrameSocket over loopback to a peer that reads only when told to. The test runs the
// socket's handlers itself (Poll), so nothing else moves the counts it checks.
class Connection {
 public:
  Connection() {
    auto pair = testsupport::ConnectedLoopbackPair(io_, kSmallBuffers);
    peer_.emplace(std::move(pair.far));
    peer_->non_blocking(true);
    socket_ = std::make_shared<FrameSocket>(
        std::move(pair.near), FrameSocket::Limits{kLimit, kLimit, std::chrono::milliseconds(1000)},
        &counters_);
    socket_->Start([](std::string_view) {}, [this](FrameSocket::CloseReason reason,
                                                   const std::string&) { closed_ = reason; });
  }
  ~Connection() {
    socket_->Close();
    Poll();
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs whatever handlers of the socket are ready, writes included.
  void Poll() {
    io_.poll();
    if (io_.stopped()) io_.restart();
  }

  // Hands `frame` to the socket and counts it when taken.
  bool Send(const Frame& frame) {
    if (!socket_->Send(frame)) return false;
    accepted_ += frame->size();
    return true;
  }

  // Taken by Send() and not yet by the kernel, counted from outside the socket.
  std::size_t Owed() const {
    return accepted_ - static_cast<std::size_t>(counters_.bytes_out.load());
  }

  // Reads what has arrived at the peer, without waiting.
  void ReadAtPeer() {
    char buffer[16 * 1024];
    for (;;) {
      std::error_code error;
      const std::size_t n = peer_->read_some(asio::buffer(buffer), error);
      if (error) return;
      read_at_peer_ += n;
    }
  }

  // The server-wide count of bytes owed, which this socket alone feeds here.
  std::size_t TotalOwed() const { return counters_.bytes_owed.load(); }
  std::size_t accepted() const { return accepted_; }
  std::size_t read_at_peer() const { return read_at_peer_; }
  std::optional<FrameSocket::CloseReason> closed() const { return closed_; }

 private:
  asio::io_context io_;
  ByteCounters counters_;
  std::optional<asio::ip::tcp::socket> peer_;
  std::shared_ptr<FrameSocket> socket_;
  std::optional<FrameSocket::CloseReason> closed_;
  std::size_t accepted_ = 0;
  std::size_t read_at_peer_ = 0;
};

Frame MakeFrame(std::size_t size) {
  return std::make_shared<const std::string>(size, 'f');
}

// Sends `frame` in bursts to a peer that reads nothing until the socket refuses one.
void ExpectDroppedOnceTheOwedBytesWouldPassTheLimit(std::size_t frame_bytes, int frames_per_burst) {
  Connection c;
  const Frame frame = MakeFrame(frame_bytes);
  std::size_t most_owed = 0;
  bool refused = false;
  // The socket must give up long before this much is offered.
  for (std::size_t offered = 0; !refused && offered < 100 * kLimit;) {
    for (int i = 0; i < frames_per_burst && !refused; ++i) {
      offered += frame->size();
      refused = !c.Send(frame);
      most_owed = std::max(most_owed, c.Owed());
    }
    if (refused) break;
    c.Poll();
    most_owed = std::max(most_owed, c.Owed());
    ASSERT_EQ(c.TotalOwed(), c.Owed());
  }
  ASSERT_TRUE(refused) << "a peer that reads nothing was never dropped";
  EXPECT_LE(most_owed, kLimit) << "bytes owed to the peer passed the limit";
  // Refused because this frame would have passed the limit, not earlier.
  EXPECT_GT(c.Owed() + frame->size(), kLimit);
  c.Poll();
  EXPECT_EQ(c.closed(), FrameSocket::CloseReason::kSendQueueFull);
  EXPECT_FALSE(c.Send(frame));
  // What a dropped peer was owed no longer counts against the total.
  EXPECT_EQ(c.TotalOwed(), 0u);
}

TEST(FrameSocket, PeerThatStopsReadingIsDroppedOnceTheOwedBytesWouldPassTheLimit) {
  struct Case {
    const char* what;
    std::size_t frame_bytes;
    int frames_per_burst;  // sent between two runs of the socket's handlers
  };
  // A burst goes out as one batch; when the kernel's buffer fills, most of it stays in flight,
  // and a count of the queue alone would then let the owed bytes grow to twice the limit.
  const Case cases[] = {
      {"one small frame at a time", 512, 1},
      {"bursts of a quarter of the limit", 1024, 16},
      {"bursts as large as the limit", 4096, 16},
      {"frames of almost the limit", kLimit - 100, 1},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    ExpectDroppedOnceTheOwedBytesWouldPassTheLimit(test.frame_bytes, test.frames_per_burst);
  }
}

TEST(FrameSocket, PeerThatKeepsReadingIsNeverDroppedHoweverMuchPasses) {
  // Bursts of half the limit, each read by the peer before the next: what the kernel took is
  // no longer owed, so sixteen times the limit goes through.
  Connection c;
  const Frame frame = MakeFrame(1024);
  for (int burst = 0; burst < 32; ++burst) {
    for (std::size_t sent = 0; sent < kLimit / 2; sent += frame->size()) {
      ASSERT_TRUE(c.Send(frame)) << "refused after " << c.accepted() << " bytes, all but "
                                 << c.accepted() - c.read_at_peer() << " read by the peer";
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (c.read_at_peer() < c.accepted()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline)
          << "the peer got " << c.read_at_peer() << " of " << c.accepted() << " bytes";
      c.Poll();
      c.ReadAtPeer();
    }
    EXPECT_EQ(c.Owed(), 0u);
    EXPECT_EQ(c.TotalOwed(), 0u);
  }
  EXPECT_FALSE(c.closed().has_value());
  EXPECT_EQ(c.read_at_peer(), 32 * kLimit / 2);
}

}  // namespace
}  // namespace rooms
