#pragma once
// The server's end of one client connection, used from one ServerThread only. Frames to send
// are queued and written when the thread flushes (see ServerThread), with a direct send on the
// non-blocking socket; only a send the kernel takes in part waits for the socket to become
// writable. A connection can be released between two frames and adopted by another thread
// with its unread input and unsent output, which is how a session follows its room.

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rooms/net/frame_socket.h"
#include "rooms/wire/frame_codec.h"

namespace rooms::server {

class ServerThread;

// What other threads may read of a connection (the send budget and the time-out sweep):
// the owning thread writes it.
struct LinkState {
  std::atomic<std::size_t> owed{0};
  std::atomic<bool> closing{false};
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  using CloseReason = FrameSocket::CloseReason;  // the same reasons as the client's socket

  struct Limits {
    std::size_t max_frame_bytes = 64 * 1024;
    // Bytes owed to the peer (queued, or taken by no send yet); past it the peer is dropped.
    std::size_t max_send_queue_bytes = 1024 * 1024;
    std::chrono::milliseconds linger{1000};  // how long CloseAfterSending() waits at most
    int send_buffer_bytes = 0;               // SO_SNDBUF; 0: the kernel's own
  };

  struct Handlers {
    std::function<void(std::string_view body)> on_frame;
    // Once, after the socket has been closed.
    std::function<void(CloseReason reason, const std::string& detail)> on_close;
    // When the peer announces a frame over the limit; reading has stopped.
    std::function<void(const std::string& detail)> on_oversize;
  };

  // Everything a released connection hands to the thread that adopts it. Closes the socket
  // when it is dropped unadopted.
  class Carried {
   public:
    Carried(int fd, asio::ip::tcp protocol, FrameDecoder decoder, std::vector<Frame> output,
            std::size_t written_of_first);
    Carried(Carried&& other) noexcept;
    Carried& operator=(Carried&&) = delete;
    ~Carried();

   private:
    friend class Connection;
    int fd_;
    asio::ip::tcp protocol_;
    FrameDecoder decoder_;
    std::vector<Frame> output_;
    std::size_t written_of_first_;
  };

  Connection(ServerThread& thread, asio::ip::tcp::socket socket, Limits limits,
             std::shared_ptr<LinkState> link);
  // The connection `carried` on this thread. Start() it once the owner is ready for frames.
  static std::shared_ptr<Connection> Adopt(ServerThread& thread, Carried carried, Limits limits,
                                           std::shared_ptr<LinkState> link);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Handles the frames already buffered, then reads. Once, on the thread.
  void Start(Handlers handlers);
  // Queues a whole frame for the next flush. False when closing; when the bytes owed would pass
  // the limit the connection is closed with kSendQueueFull (after this call returns).
  bool Send(Frame frame);
  // Sends `last` after whatever is queued, then closes; stops reading at once.
  void CloseAfterSending(Frame last);
  // Closes at once, without sending what is queued; the close handler runs inside. Not from
  // a room's broadcast, then.
  void Close();
  // From the frame handler only: stops here and hands over the socket, the input not yet
  // handled and the output not yet sent. Nothing when the connection is closing.
  std::optional<Carried> Release();

  // Writes what is queued (called by the thread's flush).
  void Flush();

  bool closing() const { return closing_; }

 private:
  Connection(ServerThread& thread, asio::ip::tcp::socket socket, Limits limits,
             std::shared_ptr<LinkState> link, FrameDecoder decoder);

  // Reads until the socket is empty, handling the frames of each read as one run.
  void ReadAvailable();
  void WaitReadable();
  // False once reading has stopped (closing, or handed to another thread).
  bool HandleFrames();
  void RequestFlush();
  void WriteQueued();
  void WaitWritable();
  void DropWritten(std::size_t bytes);
  void CloseNow(CloseReason reason, std::string detail);
  void MarkClosing();
  void AddOwed(std::size_t bytes);
  void SubtractOwed(std::size_t bytes);

  ServerThread& thread_;
  asio::ip::tcp::socket socket_;
  asio::steady_timer linger_timer_;
  const Limits limits_;
  const std::shared_ptr<LinkState> link_;
  FrameDecoder decoder_;
  Handlers handlers_;

  bool closing_ = false;  // no more frames read or queued
  bool closed_ = false;
  bool released_ = false;
  bool close_when_drained_ = false;
  bool flush_requested_ = false;
  bool waiting_writable_ = false;

  // Frames owed to the peer: queued_[head_] onwards, the first with `written_of_first_` bytes
  // already sent.
  std::vector<Frame> queued_;
  std::size_t head_ = 0;
  std::size_t written_of_first_ = 0;
  std::size_t owed_ = 0;
};

}  // namespace rooms::server
