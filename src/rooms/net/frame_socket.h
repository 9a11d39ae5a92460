#pragma once
// One TCP connection carrying frames, shared by the server's sessions and the client library.
// Reading and writing run on the socket's executor (a strand on the server, the network thread
// in the client); Send() and the Close calls may come from any thread.

#include <asio.hpp>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rooms/wire/frame_codec.h"

namespace rooms {

using Frame = std::shared_ptr<const std::string>;

struct ByteCounters {
  std::atomic<std::uint64_t> bytes_in{0};
  std::atomic<std::uint64_t> bytes_out{0};
  // What every socket sharing these counters owes its peer, added up (see owed_bytes()).
  std::atomic<std::size_t> bytes_owed{0};
};

class FrameSocket : public std::enable_shared_from_this<FrameSocket> {
 public:
  enum class CloseReason {
    kLocal,          // Close() or CloseAfterSending()
    kPeerClosed,     // orderly end of stream
    kNetworkError,   // reset, unreachable...
    kFrameTooLarge,  // the peer announced a frame over the limit
    kSendQueueFull,  // the peer does not read fast enough
  };

  struct Limits {
    std::size_t max_frame_bytes = 64 * 1024;
    // Bytes owed to the peer: taken by Send() and not yet by the kernel, whether still queued or
    // in the batch being written. Past it the peer is dropped.
    std::size_t max_send_queue_bytes = 1024 * 1024;
    // How long CloseAfterSending() waits for the last frames to leave before closing anyway.
    std::chrono::milliseconds linger{1000};
    // The kernel's send buffer (SO_SNDBUF); 0 keeps the kernel's own, which grows to megabytes
    // for a peer that does not read before the limit above sees any of it.
    int send_buffer_bytes = 0;
  };

  // Called on the socket's executor for every whole frame body.
  using FrameHandler = std::function<void(std::string_view body)>;
  // Called once, on the executor, after the socket has been closed. `detail` explains.
  using CloseHandler = std::function<void(CloseReason reason, const std::string& detail)>;

  FrameSocket(asio::ip::tcp::socket socket, Limits limits, ByteCounters* counters = nullptr);
  ~FrameSocket();
  FrameSocket(const FrameSocket&) = delete;
  FrameSocket& operator=(const FrameSocket&) = delete;

  // Called instead of closing at once when the peer announces a frame over the limit, so the
  // owner can say why before it closes (CloseAfterSending). Reading stops either way.
  using OversizeHandler = std::function<void(const std::string& detail)>;

  // Starts reading. Must be called once, on the executor.
  void Start(FrameHandler on_frame, CloseHandler on_close, OversizeHandler on_oversize = nullptr);

  // Queues a whole frame (header included). False when the socket is closing or closed; when
  // the bytes owed to the peer would pass the limit the connection is closed with
  // kSendQueueFull.
  bool Send(Frame frame);
  // Sends `last` after whatever is queued, then closes; stops reading at once.
  void CloseAfterSending(Frame last);
  void Close();

  bool closing() const { return closing_.load(std::memory_order_acquire); }
  // Bytes taken by Send() and not yet by the kernel; may be a little high, never low.
  std::size_t owed_bytes() const { return owed_bytes_.load(std::memory_order_relaxed); }
  asio::any_io_executor executor() { return executor_; }

 private:
  void ReadSome();
  void StartWriteLocked();  // with mutex_ held, writing_ false
  // Writes the batch in flight, then whatever was queued meanwhile, until the queue is empty
  // or the kernel's buffer is full.
  void WriteBatch();
  // Moves the queued frames in flight; false (and writing_ cleared) when there are none.
  bool TakeQueued();
  // Writes buffers_ while the kernel takes it; false when it waits for room or has closed.
  bool WriteNow();
  // Forgets the first `bytes` of buffers_, which the kernel has taken, and no longer owes them.
  void DropWritten(std::size_t bytes);
  void CloseNow(CloseReason reason, std::string detail);
  void AddOwed(std::size_t bytes);
  void SubtractOwed(std::size_t bytes);

  asio::any_io_executor executor_;
  asio::ip::tcp::socket socket_;
  asio::steady_timer linger_timer_;
  Limits limits_;
  ByteCounters* counters_;
  FrameDecoder decoder_;
  FrameHandler on_frame_;
  CloseHandler on_close_;
  OversizeHandler on_oversize_;
  bool closed_ = false;  // executor only
  std::atomic<bool> closing_{false};

  // Every byte taken by Send() and not yet by the kernel: the queue and the unwritten part of
  // the batch in flight. Raised under mutex_, so the limit check and the raise are one step;
  // the writer lowers it without the lock, so Send() may see it a little high, never low.
  std::atomic<std::size_t> owed_bytes_{0};

  std::mutex mutex_;  // guards the fields below
  std::vector<Frame> queued_;
  bool writing_ = false;
  bool close_when_drained_ = false;

  // Executor only: the batch being written and the part of it not yet taken by the kernel.
  std::vector<Frame> in_flight_;
  std::vector<asio::const_buffer> buffers_;
};

// Why a read that failed with `error` ended the connection, in words for the log.
std::pair<FrameSocket::CloseReason, std::string> ReadEnded(const std::error_code& error);

}  // namespace rooms
