/*
 * Reads one TCP connection into a decoder that yields whole frame bodies, and writes frames queued
 * from any thread in batches. ReadSome keeps one read pending and renews it; Send and
 * CloseAfterSending fill queued_ under mutex_, and a single chain of WriteBatch calls on the
 * executor drains it. Closing has two stages: closing_ refuses new frames at once, then CloseNow
 * closes the socket on the executor and reports the reason once. Pending operations keep the
 * object alive through shared_from_this, so it must be owned by a shared_ptr before Start.
 */
#include "rooms/net/frame_socket.h"

#include <utility>

namespace rooms {
namespace {
// Small reads keep the per-connection buffer small when thousands of clients are connected.
constexpr std::size_t kReadChunkBytes = 4096;
}  // namespace

// counters may be null; it is not owned and must outlive the socket.
FrameSocket::FrameSocket(asio::ip::tcp::socket socket, Limits limits, ByteCounters* counters)
    : executor_(socket.get_executor()),
      socket_(std::move(socket)),
      linger_timer_(executor_),
      limits_(limits),
      counters_(counters),
      decoder_(limits.max_frame_bytes) {}

FrameSocket::~FrameSocket() = default;

void FrameSocket::Start(FrameHandler on_frame, CloseHandler on_close, OversizeHandler on_oversize) {
  on_frame_ = std::move(on_frame);
  on_close_ = std::move(on_close);
  on_oversize_ = std::move(on_oversize);
  std::error_code ignored;
  // Without this, Nagle's algorithm could hold a small frame back until earlier data is
  // acknowledged. Failures to set options are ignored.
  socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
  if (limits_.send_buffer_bytes > 0) {
    socket_.set_option(asio::socket_base::send_buffer_size(limits_.send_buffer_bytes), ignored);
  }
  // WriteNow relies on this: on a blocking socket its write_some could stall the executor's thread
  // behind a slow peer.
  socket_.non_blocking(true, ignored);
  ReadSome();
}

void FrameSocket::ReadSome() {
  char* space = decoder_.Prepare(kReadChunkBytes);
  socket_.async_read_some(
      asio::buffer(space, kReadChunkBytes),
      [self = shared_from_this()](const std::error_code& error, std::size_t size) {
        // Closing the socket aborts the pending read; the reason has been reported by then, so
        // that error is dropped.
        if (self->closed_) return;
        if (error) {
          auto [reason, detail] = ReadEnded(error);
          self->CloseNow(reason, std::move(detail));
          return;
        }
        self->decoder_.Commit(size);
        if (self->counters_) self->counters_->bytes_in.fetch_add(size, std::memory_order_relaxed);
        std::string_view body;
        for (;;) {
          // Checked before each frame, because the handler for the previous one may have asked to
          // close; frames already buffered are then not delivered.
          if (self->closed_ || self->closing()) return;  // stop reading once closing
          const auto status = self->decoder_.Next(body);
          if (status == FrameDecoder::Status::kNeedMore) break;
          if (status == FrameDecoder::Status::kTooLarge) {
            const std::string detail = self->decoder_.TooLargeDetail();
            if (self->on_oversize_) {
              // Moved out so that it runs at most once. If it does not start a close itself, the
              // line after the call does.
              auto on_oversize = std::move(self->on_oversize_);
              on_oversize(detail);
              if (!self->closing()) self->CloseNow(CloseReason::kFrameTooLarge, detail);
            } else {
              self->CloseNow(CloseReason::kFrameTooLarge, detail);
            }
            return;
          }
          self->on_frame_(body);
        }
        if (!self->closed_ && !self->closing()) self->ReadSome();
      });
}

bool FrameSocket::Send(Frame frame) {
  std::lock_guard lock(mutex_);
  if (closing_.load(std::memory_order_relaxed)) return false;
  // What the kernel has not taken yet counts, the batch in flight included; counting only the
  // queue would let a stalled peer hold up to twice the limit.
  const std::size_t owed = owed_bytes_.load(std::memory_order_relaxed);
  // Reaching the limit exactly is allowed. With a limit of 1048576 and 1000000 bytes owed, a frame
  // of 48576 fits and one of 48577 closes the connection without being queued.
  if (owed + frame->size() > limits_.max_send_queue_bytes) {
    closing_.store(true, std::memory_order_release);
    std::string detail = "owing the peer " + std::to_string(owed) + " bytes, " +
                         std::to_string(frame->size()) + " more would pass the limit of " +
                         std::to_string(limits_.max_send_queue_bytes) +
                         " bytes: the peer does not keep up";
    // Posted rather than called: Send may be on any thread, and CloseNow locks mutex_, which is
    // held here.
    asio::post(executor_, [self = shared_from_this(), detail = std::move(detail)]() mutable {
      self->CloseNow(CloseReason::kSendQueueFull, std::move(detail));
    });
    return false;
  }
  AddOwed(frame->size());
  queued_.push_back(std::move(frame));
  // While writing_ is set, the running chain is bound to find the new frame in TakeQueued, so a
  // second writer is never started.
  if (!writing_) StartWriteLocked();
  return true;
}

void FrameSocket::StartWriteLocked() {
  writing_ = true;
  asio::post(executor_, [self = shared_from_this()] { self->WriteBatch(); });
}

void FrameSocket::WriteBatch() {
  while (!closed_) {
    if (buffers_.empty() && !TakeQueued()) return;
    if (!WriteNow()) return;
  }
}

bool FrameSocket::TakeQueued() {
  // Frames already written are released before the lock is taken, and the emptied vector is
  // swapped in so that its capacity is reused.
  in_flight_.clear();
  std::lock_guard lock(mutex_);
  in_flight_.swap(queued_);
  if (in_flight_.empty()) {
    // Cleared under the same lock as the empty check: a concurrent Send either has its frame taken
    // here or sees writing_ false and starts a new chain.
    writing_ = false;
    if (close_when_drained_) {
      std::error_code ignored;
      // Ends the sending side once the last frame is with the kernel. CloseNow is posted because
      // it needs mutex_, still held here.
      socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
      asio::post(executor_, [self = shared_from_this()] {
        self->CloseNow(CloseReason::kLocal, "closed after the last frame");
      });
    }
    return false;
  }
  // The buffers point into the strings of in_flight_, which must therefore stay untouched until
  // buffers_ is empty.
  for (const auto& frame : in_flight_) buffers_.emplace_back(asio::buffer(*frame));
  return true;
}

bool FrameSocket::WriteNow() {
  // The socket is non-blocking: whatever the kernel takes is written at once, which is usually
  // all of it, and only a full kernel buffer makes us wait. Most batches thus cost one send and
  // no round trip through the reactor.
  while (!buffers_.empty()) {
    std::error_code error;
    const std::size_t written = socket_.write_some(buffers_, error);
    if (error == asio::error::would_block || error == asio::error::try_again) {
      socket_.async_wait(asio::socket_base::wait_write,
                         [self = shared_from_this()](const std::error_code& wait_error) {
                           if (self->closed_) return;
                           if (wait_error) {
                             self->CloseNow(CloseReason::kNetworkError, wait_error.message());
                             return;
                           }
                           self->WriteBatch();
                         });
      // writing_ stays true during the wait, so frames sent meanwhile only queue up; the wait
      // handler resumes the chain.
      return false;
    }
    if (error) {
      CloseNow(CloseReason::kNetworkError, error.message());
      return false;
    }
    if (counters_) counters_->bytes_out.fetch_add(written, std::memory_order_relaxed);
    DropWritten(written);
  }
  return true;
}

void FrameSocket::AddOwed(std::size_t bytes) {
  owed_bytes_.fetch_add(bytes, std::memory_order_relaxed);
  if (counters_) counters_->bytes_owed.fetch_add(bytes, std::memory_order_relaxed);
}

void FrameSocket::SubtractOwed(std::size_t bytes) {
  owed_bytes_.fetch_sub(bytes, std::memory_order_relaxed);
  if (counters_) counters_->bytes_owed.fetch_sub(bytes, std::memory_order_relaxed);
}

void FrameSocket::DropWritten(std::size_t bytes) {
  SubtractOwed(bytes);
  auto first_left = buffers_.begin();
  // Skips the buffers written in full and trims the next. With buffers of 10, 20 and 30 bytes and
  // 25 written, the first goes, the second keeps its last 5 bytes and the third is untouched.
  while (first_left != buffers_.end() && bytes >= first_left->size()) {
    bytes -= first_left->size();
    ++first_left;
  }
  if (first_left != buffers_.end()) *first_left += bytes;
  buffers_.erase(buffers_.begin(), first_left);
}

void FrameSocket::CloseAfterSending(Frame last) {
  {
    std::lock_guard lock(mutex_);
    if (closing_.load(std::memory_order_relaxed)) return;
    closing_.store(true, std::memory_order_release);
    close_when_drained_ = true;
    // The last frame is counted but not held to the limit, so a final message can still go to a
    // peer that is close to it.
    AddOwed(last->size());
    queued_.push_back(std::move(last));
    if (!writing_) StartWriteLocked();
  }
  asio::post(executor_, [self = shared_from_this()] {
    // The queue may have drained and the socket closed before this runs; the timer is then not
    // needed.
    if (self->closed_) return;
    self->linger_timer_.expires_after(self->limits_.linger);
    self->linger_timer_.async_wait([self](const std::error_code& error) {
      // Cancelling the timer in CloseNow delivers an error here, which is ignored.
      if (!error) self->CloseNow(CloseReason::kLocal, "closed after the linger time");
    });
  });
}

void FrameSocket::Close() {
  closing_.store(true, std::memory_order_release);
  // Posted even when called on the executor, so a frame handler that calls Close is not destroyed
  // by CloseNow while it is still running.
  asio::post(executor_, [self = shared_from_this()] {
    self->CloseNow(CloseReason::kLocal, "closed locally");
  });
}

void FrameSocket::CloseNow(CloseReason reason, std::string detail) {
  if (closed_) return;
  closed_ = true;
  closing_.store(true, std::memory_order_release);
  std::error_code ignored;
  linger_timer_.cancel();
  socket_.close(ignored);
  {
    std::lock_guard lock(mutex_);
    queued_.clear();
    // Under mutex_ no Send can raise the count, and the writer that lowers it shares this
    // executor, so the load and the subtraction agree. The shared bytes_owed drops by the same
    // amount.
    SubtractOwed(owed_bytes_.load(std::memory_order_relaxed));
  }
  // The batch in flight is never written now; its memory goes with it.
  in_flight_.clear();
  buffers_.clear();
  // Handlers usually hold their owner; dropping them here breaks the reference cycle.
  auto on_close = std::move(on_close_);
  on_frame_ = nullptr;
  on_oversize_ = nullptr;
  // Called last and without the lock, so the handler may call Send, which returns false by now.
  if (on_close) on_close(reason, detail);
}

std::pair<FrameSocket::CloseReason, std::string> ReadEnded(const std::error_code& error) {
  // asio reports the peer's orderly end of stream as eof; a reset arrives as another error and
  // counts as a network error.
  if (error == asio::error::eof)
    return {FrameSocket::CloseReason::kPeerClosed, "connection closed by peer"};
  return {FrameSocket::CloseReason::kNetworkError, error.message()};
}

}  // namespace rooms
