/*
 * Runs one connection attempt on the network thread, from name lookup through connect and hello to
 * keep-alive pings, and turns whatever ends it into at most one closing item in the inbox. Start()
 * sets off a chain in which each completion handler begins the next step and holds a shared
 * pointer that keeps the object alive. Failures meet in Fail(), which stores the cause in pending_
 * and closes the socket; OnSocketClosed() then passes it to Report(). finished_ and pending_ are
 * touched only on the network thread, so late handlers can test them without a lock, while socket_
 * is shared with callers of Send() and needs socket_mutex_.
 */
#include "rooms/client/client_connection.h"

#include <algorithm>
#include <random>
#include <utility>

namespace rooms {
namespace {
std::int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

// Nothing is started here, because shared_from_this() works only once a shared_ptr owns the
// object.
ClientConnection::ClientConnection(asio::io_context& io, ClientSettings settings,
                                   std::uint64_t generation, std::shared_ptr<Inbox> inbox)
    : io_(io),
      settings_(std::move(settings)),
      generation_(generation),
      inbox_(std::move(inbox)),
      resolver_(io),
      connect_timer_(io),
      ping_timer_(io),
      background_timer_(io) {}

void ClientConnection::Start() {
  asio::post(io_, [self = shared_from_this()] {
    // One timer covers the lookup, the connect and the wait for the welcome; only the welcome or
    // the end of the connection cancels it.
    self->connect_timer_.expires_after(self->settings_.connect_timeout);
    self->connect_timer_.async_wait([self](const std::error_code& error) {
      if (error || self->welcomed_) return;
      self->Fail(DisconnectCause::kHandshakeTimeout,
                 "no answer from " + self->settings_.host + ":" +
                     std::to_string(self->settings_.port) + " within " +
                     std::to_string(self->settings_.connect_timeout.count()) + " ms");
    });
    self->resolver_.async_resolve(
        self->settings_.host, std::to_string(self->settings_.port),
        [self](const std::error_code& error, const asio::ip::tcp::resolver::results_type& results) {
          // A lookup may still succeed after the time-out or Close(); without this test it would
          // open a socket for an attempt that is already over.
          if (self->finished_ || self->pending_) return;
          if (error) {
            self->Fail(DisconnectCause::kConnectFailed,
                       "cannot resolve " + self->settings_.host + ": " + error.message());
            return;
          }
          self->OnResolved(results);
        });
  });
}

void ClientConnection::OnResolved(const asio::ip::tcp::resolver::results_type& endpoints) {
  // Held by the handler, since the socket must outlive the asynchronous connect. If the attempt
  // has ended meanwhile, the socket is destroyed with the handler.
  auto socket = std::make_shared<asio::ip::tcp::socket>(io_);
  asio::async_connect(*socket, endpoints,
                      [self = shared_from_this(), socket](const std::error_code& error,
                                                          const asio::ip::tcp::endpoint&) {
                        if (self->finished_ || self->pending_) return;
                        if (error) {
                          self->Fail(DisconnectCause::kConnectFailed,
                                     "cannot connect to " + self->settings_.host + ":" +
                                         std::to_string(self->settings_.port) + ": " +
                                         error.message());
                          return;
                        }
                        self->OnConnected(std::move(*socket));
                      });
}

void ClientConnection::OnConnected(asio::ip::tcp::socket socket) {
  auto framed = std::make_shared<FrameSocket>(
      std::move(socket),
      FrameSocket::Limits{settings_.max_frame_bytes, settings_.max_send_queue_bytes,
                          std::chrono::milliseconds(500)});
  {
    // Published before the callbacks are attached, so that a Fail() raised by the very first frame
    // finds a socket to close.
    std::lock_guard lock(socket_mutex_);
    socket_ = framed;
  }
  // Must be set before the first ping tick, which would otherwise measure the silence from the
  // clock's epoch and time out at once.
  last_heard_ = Clock::now();
  auto self = shared_from_this();
  framed->Start([self](std::string_view body) { self->OnFrame(body); },
                [self](FrameSocket::CloseReason reason, const std::string& detail) {
                  self->OnSocketClosed(reason, detail);
                });
  wire::ClientMessage hello;
  hello.mutable_hello()->set_protocol(kProtocolVersion);
  hello.mutable_hello()->set_version_tag(settings_.version_tag);
  hello.mutable_hello()->set_nick_name(settings_.nick_name);
  hello.mutable_hello()->set_client_id(settings_.client_id);
  framed->Send(std::make_shared<const std::string>(EncodeFrame(hello)));
  SchedulePing();
}

// Silence is tested only on these ticks, so a dead server is noticed up to one interval after
// server_timeout has passed.
void ClientConnection::SchedulePing() {
  // Each interval is jittered by up to a quarter, so that clients that connected together do
  // not all ping the server in the same instant forever after.
  thread_local std::minstd_rand random(std::random_device{}());
  const auto quarter = std::max<std::int64_t>(1, settings_.ping_interval.count() / 4);
  const auto jitter = std::chrono::milliseconds(static_cast<std::int64_t>(random() % quarter));
  // Jitter is subtracted, so the wait never exceeds the interval: for 1000 ms, quarter is 250,
  // jitter is 0 to 249 and the wait is 751 to 1000 ms.
  ping_timer_.expires_after(settings_.ping_interval - jitter);
  ping_timer_.async_wait([self = shared_from_this()](const std::error_code& error) {
    if (error || self->finished_ || self->pending_) return;
    if (Clock::now() - self->last_heard_ > self->settings_.server_timeout) {
      self->Fail(DisconnectCause::kServerTimeout,
                 "nothing heard from the server for " +
                     std::to_string(self->settings_.server_timeout.count()) + " ms");
      return;
    }
    if (self->welcomed_) {
      wire::ClientMessage ping;
      ping.mutable_ping()->set_nonce(static_cast<std::uint64_t>(NowMicros()));
      self->Send(std::make_shared<const std::string>(EncodeFrame(ping)));
    }
    self->SchedulePing();
  });
}

void ClientConnection::OnFrame(std::string_view body) {
  last_heard_ = Clock::now();
  InboxItem item;
  item.generation = generation_;
  if (!item.message.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
    Fail(DisconnectCause::kProtocolError, "the server sent an unreadable frame");
    return;
  }
  switch (item.message.kind_case()) {
    case wire::ServerMessage::kPong:
      // The nonce is our own send time echoed back: sent at 5,000,000 and answered at 5,042,000
      // gives 42,000 microseconds. Pongs stop here and take no room in the inbox.
      round_trip_us_.store(NowMicros() - static_cast<std::int64_t>(item.message.pong().nonce()),
                           std::memory_order_relaxed);
      return;
    case wire::ServerMessage::kDisconnect:
      // The server closes next; report its reason rather than the bare end of stream.
      pending_ = DisconnectInfo{DisconnectCause::kServerClosed, item.message.disconnect().code(),
                                item.message.disconnect().message()};
      return;
    case wire::ServerMessage::kWelcome:
      welcomed_ = true;
      connect_timer_.cancel();
      break;
    default:
      break;
  }
  // A full inbox ends the connection, since dropping one message and going on would leave the game
  // with a gap in its events.
  if (!inbox_->Push(std::move(item))) {
    Fail(DisconnectCause::kClientOverloaded,
         "over " + std::to_string(settings_.max_pending_events) + " events waiting for Service()");
  }
}

bool ClientConnection::Send(Frame frame) {
  std::shared_ptr<FrameSocket> socket;
  {
    // The pointer is copied under the lock and used outside it, so Report() may reset socket_
    // meanwhile without destroying the socket in use.
    std::lock_guard lock(socket_mutex_);
    socket = socket_;
  }
  return socket && socket->Send(std::move(frame));
}

void ClientConnection::Close() {
  asio::post(io_, [self = shared_from_this()] {
    // Set before the socket closes, so OnSocketClosed() returns early: nothing is reported, and
    // socket_mutex_, held below, is not locked again.
    self->finished_ = true;
    self->resolver_.cancel();
    self->connect_timer_.cancel();
    self->ping_timer_.cancel();
    self->background_timer_.cancel();
    std::lock_guard lock(self->socket_mutex_);
    if (self->socket_) self->socket_->Close();
  });
}

void ClientConnection::SetBackground(bool background, std::chrono::milliseconds timeout) {
  asio::post(io_, [self = shared_from_this(), background, timeout] {
    if (self->finished_) return;
    // A repeated call restarts the full wait: 60 s asked for at 0 s and again at 30 s ends at 90
    // s.
    self->background_timer_.cancel();
    if (!background) return;
    self->background_timer_.expires_after(timeout);
    self->background_timer_.async_wait([self, timeout](const std::error_code& error) {
      if (error) return;
      self->Fail(DisconnectCause::kBackgroundTimeout,
                 "in the background for over " + std::to_string(timeout.count()) + " ms");
    });
  });
}

void ClientConnection::Fail(DisconnectCause cause, std::string message) {
  // The first cause wins; later failures during the close, such as more frames meeting a full
  // inbox, are ignored.
  if (finished_ || pending_) return;
  pending_ = DisconnectInfo{cause, wire::ERROR_NONE, std::move(message)};
  std::shared_ptr<FrameSocket> socket;
  {
    std::lock_guard lock(socket_mutex_);
    socket = socket_;
  }
  if (socket) {
    socket->Close();  // reported from OnSocketClosed
  } else {
    resolver_.cancel();
    Report(*pending_);
  }
}

void ClientConnection::OnSocketClosed(FrameSocket::CloseReason reason, const std::string& detail) {
  if (finished_) return;
  // A stored cause outranks the socket's own reason, which would describe only the close that
  // followed.
  if (pending_) {
    Report(*pending_);
    return;
  }
  DisconnectCause cause = DisconnectCause::kNetworkError;
  if (reason == FrameSocket::CloseReason::kFrameTooLarge) cause = DisconnectCause::kProtocolError;
  if (reason == FrameSocket::CloseReason::kSendQueueFull)
    cause = DisconnectCause::kClientOverloaded;
  Report(DisconnectInfo{cause, wire::ERROR_NONE, detail});
}

void ClientConnection::Report(DisconnectInfo info) {
  if (finished_) return;
  finished_ = true;
  connect_timer_.cancel();
  ping_timer_.cancel();
  background_timer_.cancel();
  InboxItem item;
  item.generation = generation_;
  // Decided by the welcome, not by the TCP connect: a server that accepts the socket but drops it
  // before welcoming us counts as a failed connect.
  item.kind = welcomed_ ? InboxItem::Kind::kConnectionLost : InboxItem::Kind::kConnectFailed;
  item.info = std::move(info);
  inbox_->Push(std::move(item));
  // From here on Send() returns false.
  std::lock_guard lock(socket_mutex_);
  socket_.reset();
}

}  // namespace rooms
