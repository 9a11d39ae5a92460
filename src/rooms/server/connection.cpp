#include "rooms/server/connection.h"

#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

#include <array>
#include <utility>

#include "rooms/server/server_thread.h"

namespace rooms::server {
namespace {
// Small reads keep the per-connection buffer small when thousands of clients are connected;
// a read still carries every frame that fits, and they are handled as one run.
constexpr std::size_t kReadChunkBytes = 4096;
// Reads of a full chunk in a row before the connection lets the others of its thread go first.
constexpr int kChunksPerTurn = 16;
// Frames per send(); the kernel takes at most IOV_MAX buffers, and a batch rarely has more.
constexpr std::size_t kBuffersPerSend = 64;
}  // namespace

Connection::Carried::Carried(int fd, asio::ip::tcp protocol, FrameDecoder decoder,
                             std::vector<Frame> output, std::size_t written_of_first)
    : fd_(fd),
      protocol_(protocol),
      decoder_(std::move(decoder)),
      output_(std::move(output)),
      written_of_first_(written_of_first) {}

Connection::Carried::Carried(Carried&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      protocol_(other.protocol_),
      decoder_(std::move(other.decoder_)),
      output_(std::move(other.output_)),
      written_of_first_(other.written_of_first_) {}

Connection::Carried::~Carried() {
  if (fd_ >= 0) ::close(fd_);
}

Connection::Connection(ServerThread& thread, asio::ip::tcp::socket socket, Limits limits,
                       std::shared_ptr<LinkState> link)
    : Connection(thread, std::move(socket), limits, std::move(link),
                 FrameDecoder(limits.max_frame_bytes)) {}

Connection::Connection(ServerThread& thread, asio::ip::tcp::socket socket, Limits limits,
                       std::shared_ptr<LinkState> link, FrameDecoder decoder)
    : thread_(thread),
      socket_(std::move(socket)),
      linger_timer_(thread.io()),
      limits_(limits),
      link_(std::move(link)),
      decoder_(std::move(decoder)) {
  // Set here, not in Start(): a connection may send (an answer) before it starts reading. A
  // descriptor handed over keeps them.
  std::error_code ignored;
  socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
  if (limits_.send_buffer_bytes > 0) {
    socket_.set_option(asio::socket_base::send_buffer_size(limits_.send_buffer_bytes), ignored);
  }
  socket_.non_blocking(true, ignored);
}

std::shared_ptr<Connection> Connection::Adopt(ServerThread& thread, Carried carried, Limits limits,
                                              std::shared_ptr<LinkState> link) {
  std::error_code error;
  asio::ip::tcp::socket socket(thread.io());
  socket.assign(carried.protocol_, carried.fd_, error);
  if (!error) carried.fd_ = -1;  // the socket owns it now
  auto connection = std::shared_ptr<Connection>(new Connection(
      thread, std::move(socket), limits, std::move(link), std::move(carried.decoder_)));
  connection->queued_ = std::move(carried.output_);
  connection->written_of_first_ = carried.written_of_first_;
  std::size_t owed = 0;
  for (const auto& frame : connection->queued_) owed += frame->size();
  connection->AddOwed(owed - connection->written_of_first_);
  if (error) connection->MarkClosing();  // Start() reports it
  return connection;
}

Connection::~Connection() = default;

void Connection::Start(Handlers handlers) {
  if (closed_) {
    // Closed before it started (a kick that came first): the owner still hears of it.
    if (handlers.on_close) handlers.on_close(CloseReason::kLocal, "closed before it started");
    return;
  }
  handlers_ = std::move(handlers);
  if (!socket_.is_open()) {
    CloseNow(CloseReason::kNetworkError, "the connection could not be moved to its room's thread");
    return;
  }
  if (head_ < queued_.size()) RequestFlush();
  // Frames carried from another thread first, then whatever the socket holds.
  if (HandleFrames()) ReadAvailable();
}

void Connection::ReadAvailable() {
  for (int chunk = 1;; ++chunk) {
    char* space = decoder_.Prepare(kReadChunkBytes);
    const ssize_t got = ::recv(socket_.native_handle(), space, kReadChunkBytes, 0);
    if (got > 0) {
      const auto size = static_cast<std::size_t>(got);
      decoder_.Commit(size);
      ThreadCounters::Add(thread_.counters().bytes_in, size);
      if (!HandleFrames()) return;
      // A short read took all there was; what comes next raises a new event.
      if (size < kReadChunkBytes) break;
      if (chunk == kChunksPerTurn) {
        // More is waiting, but the other connections of this thread get their turn first.
        asio::post(thread_.io(), [self = shared_from_this()] {
          if (!self->closed_ && !self->released_) self->ReadAvailable();
        });
        return;
      }
      continue;
    }
    if (got == 0) return CloseNow(CloseReason::kPeerClosed, "connection closed by peer");
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    return CloseNow(CloseReason::kNetworkError,
                    std::error_code(errno, std::generic_category()).message());
  }
  WaitReadable();
}

void Connection::WaitReadable() {
  // Only ever after the socket was read empty: the wait then cannot miss data already there,
  // and a read that finds nothing is never paid for.
  socket_.async_wait(asio::socket_base::wait_read,
                     [self = shared_from_this()](const std::error_code& error) {
                       if (self->closed_ || self->released_) return;
                       if (error) {
                         auto [reason, detail] = ReadEnded(error);
                         return self->CloseNow(reason, std::move(detail));
                       }
                       self->ReadAvailable();
                     });
}

bool Connection::HandleFrames() {
  // A copy: the owner may release or close the connection from inside, which drops handlers_.
  const auto on_frame = handlers_.on_frame;
  std::string_view body;
  for (;;) {
    if (closed_ || closing_ || released_) return false;  // stop reading once closing or handed on
    const auto status = decoder_.Next(body);
    if (status == FrameDecoder::Status::kNeedMore) return true;
    if (status == FrameDecoder::Status::kTooLarge) {
      const std::string detail = decoder_.TooLargeDetail();
      if (auto on_oversize = std::move(handlers_.on_oversize)) on_oversize(detail);
      if (!closing_) CloseNow(CloseReason::kFrameTooLarge, detail);
      return false;
    }
    on_frame(body);
  }
}

bool Connection::Send(Frame frame) {
  if (closing_) return false;
  if (owed_ + frame->size() > limits_.max_send_queue_bytes) {
    std::string detail = "owing the peer " + std::to_string(owed_) + " bytes, " +
                         std::to_string(frame->size()) + " more would pass the limit of " +
                         std::to_string(limits_.max_send_queue_bytes) +
                         " bytes: the peer does not keep up";
    MarkClosing();
    // Not from here: the caller may be a room in the middle of a broadcast.
    asio::post(thread_.io(), [self = shared_from_this(), detail = std::move(detail)]() mutable {
      self->CloseNow(CloseReason::kSendQueueFull, std::move(detail));
    });
    return false;
  }
  AddOwed(frame->size());
  queued_.push_back(std::move(frame));
  RequestFlush();
  return true;
}

void Connection::RequestFlush() {
  if (waiting_writable_) {
    thread_.ScheduleAfterFlush();  // the send budget is checked there
    return;
  }
  if (flush_requested_) return;
  flush_requested_ = true;
  thread_.ScheduleFlush(shared_from_this());
}

void Connection::Flush() {
  flush_requested_ = false;
  if (closed_ || released_ || waiting_writable_) return;
  WriteQueued();
}

void Connection::WriteQueued() {
  std::array<iovec, kBuffersPerSend> buffers;
  while (head_ < queued_.size()) {
    std::size_t count = 0;
    for (std::size_t i = head_; i < queued_.size() && count < buffers.size(); ++i, ++count) {
      const std::size_t skip = i == head_ ? written_of_first_ : 0;
      buffers[count].iov_base = const_cast<char*>(queued_[i]->data() + skip);
      buffers[count].iov_len = queued_[i]->size() - skip;
    }
    msghdr message{};
    message.msg_iov = buffers.data();
    message.msg_iovlen = count;
    const ssize_t written = ::sendmsg(socket_.native_handle(), &message, MSG_NOSIGNAL);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return WaitWritable();
      return CloseNow(CloseReason::kNetworkError,
                      std::error_code(errno, std::generic_category()).message());
    }
    DropWritten(static_cast<std::size_t>(written));
  }
  queued_.clear();
  head_ = 0;
  if (close_when_drained_) {
    std::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    CloseNow(CloseReason::kLocal, "closed after the last frame");
  }
}

void Connection::WaitWritable() {
  // A peer that is always a little behind never lets the queue run empty: forget the slots of
  // the frames already sent now and then, so the queue does not grow without end.
  if (head_ * 2 >= queued_.size()) {
    queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  waiting_writable_ = true;
  socket_.async_wait(asio::socket_base::wait_write,
                     [self = shared_from_this()](const std::error_code& error) {
                       self->waiting_writable_ = false;
                       if (self->closed_ || self->released_) return;
                       if (error) {
                         self->CloseNow(CloseReason::kNetworkError, error.message());
                         return;
                       }
                       self->WriteQueued();
                     });
}

void Connection::DropWritten(std::size_t bytes) {
  SubtractOwed(bytes);
  ThreadCounters::Add(thread_.counters().bytes_out, bytes);
  while (bytes > 0 && head_ < queued_.size()) {
    const std::size_t left = queued_[head_]->size() - written_of_first_;
    if (bytes < left) {
      written_of_first_ += bytes;
      return;
    }
    bytes -= left;
    queued_[head_].reset();
    ++head_;
    written_of_first_ = 0;
  }
}

void Connection::CloseAfterSending(Frame last) {
  if (closing_) return;
  MarkClosing();
  close_when_drained_ = true;
  AddOwed(last->size());
  queued_.push_back(std::move(last));
  RequestFlush();
  linger_timer_.expires_after(limits_.linger);
  linger_timer_.async_wait([self = shared_from_this()](const std::error_code& error) {
    if (!error && !self->released_)
      self->CloseNow(CloseReason::kLocal, "closed after the linger time");
  });
}

void Connection::Close() {
  if (!released_) CloseNow(CloseReason::kLocal, "closed locally");
}

std::optional<Connection::Carried> Connection::Release() {
  if (closing_ || closed_ || released_) return std::nullopt;
  std::error_code error;
  const auto local = socket_.local_endpoint(error);
  if (error) return std::nullopt;
  // Cancels the wait for room to write, if any; its handler sees released_ and does nothing.
  const int fd = socket_.release(error);
  if (error) return std::nullopt;
  released_ = true;
  linger_timer_.cancel();
  std::vector<Frame> output(
      std::make_move_iterator(queued_.begin() + static_cast<std::ptrdiff_t>(head_)),
      std::make_move_iterator(queued_.end()));
  SubtractOwed(owed_);
  queued_.clear();
  head_ = 0;
  const std::size_t written = std::exchange(written_of_first_, 0);
  handlers_ = Handlers{};  // they hold the owner
  return Carried(fd, local.protocol(), std::move(decoder_), std::move(output), written);
}

void Connection::MarkClosing() {
  closing_ = true;
  link_->closing.store(true, std::memory_order_release);
}

void Connection::CloseNow(CloseReason reason, std::string detail) {
  if (closed_) return;
  closed_ = true;
  MarkClosing();
  std::error_code ignored;
  linger_timer_.cancel();
  socket_.close(ignored);
  SubtractOwed(owed_);
  queued_.clear();
  head_ = 0;
  written_of_first_ = 0;
  // Handlers usually hold their owner; dropping them here breaks the reference cycle.
  auto on_close = std::move(handlers_.on_close);
  handlers_ = Handlers{};
  if (on_close) on_close(reason, detail);
}

void Connection::AddOwed(std::size_t bytes) {
  owed_ += bytes;
  link_->owed.store(owed_, std::memory_order_relaxed);
  ThreadCounters::Add(thread_.counters().bytes_owed, bytes);
}

void Connection::SubtractOwed(std::size_t bytes) {
  owed_ -= bytes;
  link_->owed.store(owed_, std::memory_order_relaxed);
  ThreadCounters::Subtract(thread_.counters().bytes_owed, bytes);
}

}  // namespace rooms::server
