#include "backend/server/http_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "backend/api/routes.h"
#include "backend/server/http_wire.h"

namespace backend::server {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A listening socket on address:port (0: any free port); -1 when none could be made.
int Listen(const std::string& address, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const auto service = std::to_string(port);
  if (getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0) return -1;
  int listener = -1;
  for (auto* candidate = found; candidate && listener < 0; candidate = candidate->ai_next) {
    listener =
        socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, candidate->ai_protocol);
    if (listener < 0) continue;
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The kernel's own ceiling for the queue of connections not yet accepted: a burst of
    // clients waits there instead of being reset.
    if (bind(listener, candidate->ai_addr, candidate->ai_addrlen) != 0 ||
        listen(listener, SOMAXCONN) != 0) {
      close(listener);
      listener = -1;
    }
  }
  freeaddrinfo(found);
  return listener;
}

int BoundPort(int listener) {
  sockaddr_storage bound{};
  socklen_t size = sizeof bound;
  if (getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &size) != 0) return -1;
  if (bound.ss_family == AF_INET6) {
    return ntohs(reinterpret_cast<const sockaddr_in6&>(bound).sin6_port);
  }
  return ntohs(reinterpret_cast<const sockaddr_in&>(bound).sin_port);
}

std::string PeerAddress(int socket) {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  char text[INET6_ADDRSTRLEN] = "";
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &size) == 0) {
    const void* address =
        peer.ss_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6&>(peer).sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<sockaddr_in&>(peer).sin_addr);
    inet_ntop(peer.ss_family, address, text, sizeof text);
  }
  return text;
}

void SetTimeout(int socket, int option, std::chrono::microseconds timeout) {
  timeval value{};
  value.tv_sec = static_cast<time_t>(timeout.count() / 1'000'000);
  value.tv_usec = static_cast<suseconds_t>(timeout.count() % 1'000'000);
  setsockopt(socket, SOL_SOCKET, option, &value, sizeof value);
}

bool SendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// After an answer that ends the connection early (a body too large, a malformed head): the
// client may still be sending, and closing with its bytes unread would reset the connection
// and could destroy the answer before the client reads it. So the sending side is closed, and
// what still arrives is read and dropped for a short while.
void CloseAfterRefusal(int socket) {
  shutdown(socket, SHUT_WR);
  SetTimeout(socket, SO_RCVTIMEO, std::chrono::milliseconds(500));
  char discard[16384];
  for (std::size_t dropped = 0; dropped < (std::size_t{1} << 20);) {
    const auto n = recv(socket, discard, sizeof discard, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    dropped += static_cast<std::size_t>(n);
  }
}

}  // namespace

HttpServer::HttpServer(HttpConfig config, Router& router)
    : config_(std::move(config)), router_(router) {}

HttpServer::~HttpServer() {
  Stop();
  for (auto& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  if (listener_ >= 0) close(listener_);
}

int HttpServer::Bind() {
  listener_ = Listen(config_.address, config_.port);
  const int port = listener_ < 0 ? -1 : BoundPort(listener_);
  if (port < 0) {
    throw std::runtime_error("cannot listen on " + config_.address + ":" +
                             std::to_string(config_.port));
  }
  return port;
}

void HttpServer::Serve() {
  const auto threads = std::max<std::size_t>(config_.threads, 1);
  for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
  while (!stopping_) {
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      if (stopping_) break;
      // Out of descriptors or memory: the queue waits in the kernel until some close.
      if (errno != EINTR && errno != ECONNABORTED) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      continue;
    }
    std::lock_guard lock(mutex_);
    if (stopping_) {
      close(connection);
      break;
    }
    waiting_.push_back(connection);
    accepted_.notify_one();
  }
  accepted_.notify_all();
  for (auto& worker : workers_) worker.join();
  workers_.clear();
  for (const int connection : waiting_) close(connection);
  waiting_.clear();
}

void HttpServer::Stop() {
  std::lock_guard lock(mutex_);
  if (stopping_.exchange(true)) return;
  // Wakes the accepting thread and every worker waiting for a request; a request being
  // answered is answered, then its connection closes.
  if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);
  for (const int connection : serving_) shutdown(connection, SHUT_RD);
  accepted_.notify_all();
}

void HttpServer::Work() {
  while (true) {
    int connection = -1;
    {
      std::unique_lock lock(mutex_);
      accepted_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      connection = waiting_.front();
      waiting_.pop_front();
      serving_.insert(connection);
    }
    ServeConnection(connection);
    {
      std::lock_guard lock(mutex_);
      serving_.erase(connection);
    }
    close(connection);
  }
}

void HttpServer::ServeConnection(int socket) {
  const int on = 1;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  const std::chrono::seconds read_timeout(config_.read_timeout_seconds);
  const std::chrono::seconds idle_timeout(config_.keep_alive_seconds);
  SetTimeout(socket, SO_SNDTIMEO, read_timeout);
  const auto remote_address = PeerAddress(socket);
  std::string in, out;
  std::size_t offset = 0;  // the start of the bytes not answered yet
  bool keep_alive = true, continued = false, refused = false;
  std::chrono::microseconds receive_timeout{-1};  // as set on the socket
  SteadyClock::time_point request_started;
  while (true) {
    try {
      while (keep_alive && AnswerNext(in, offset, out, keep_alive, continued, remote_address)) {
      }
    } catch (const HttpParseError& error) {
      const auto code = error.status() == 413 ? api::error_code::kPayloadTooLarge
                                              : api::error_code::kInvalidRequest;
      const auto answer = Router::ErrorResponse(error.status(), code, error.what());
      AppendResponse(out, answer.status, answer.body, false);
      keep_alive = false;
      refused = true;
    }
    in.erase(0, offset);
    offset = 0;
    if (!out.empty() && !SendAll(socket, out)) return;
    out.clear();
    if (refused) CloseAfterRefusal(socket);
    if (!keep_alive || stopping_) return;
    // Between requests a connection may idle for the keep-alive time; a request once begun
    // must arrive whole within the read time-out, however slowly its bytes come.
    auto wait = std::chrono::duration_cast<std::chrono::microseconds>(idle_timeout);
    if (!in.empty()) {
      wait = std::chrono::duration_cast<std::chrono::microseconds>(
          read_timeout - (SteadyClock::now() - request_started));
      if (wait.count() <= 0) return;
    }
    if (wait != receive_timeout) {
      SetTimeout(socket, SO_RCVTIMEO, wait);
      receive_timeout = wait;
    }
    char chunk[16384];
    const auto received = recv(socket, chunk, sizeof chunk, 0);
    if (received < 0 && errno == EINTR) continue;
    if (received <= 0) return;  // closed, timed out, or shut down by Stop
    if (in.empty()) request_started = SteadyClock::now();
    in.append(chunk, static_cast<std::size_t>(received));
  }
}

bool HttpServer::AnswerNext(std::string& in, std::size_t& offset, std::string& out,
                            bool& keep_alive, bool& continued, const std::string& remote_address) {
  const std::string_view pending = std::string_view(in).substr(offset);
  if (pending.empty()) return false;
  auto head = ParseRequestHead(pending, config_.max_head_bytes);
  if (!head) return false;
  if (head->content_length > config_.max_body_bytes) {
    throw HttpParseError(413, "the body is larger than the service accepts");
  }
  const auto size = head->head_bytes + head->content_length;
  if (pending.size() < size) {
    if (head->expect_continue && !continued) {
      out += kContinueResponse;
      continued = true;
    }
    return false;
  }
  HttpRequest request;
  // HEAD is GET without the body: same status and headers.
  const bool head_only = head->method == "HEAD";
  request.method = head_only ? std::string("GET") : std::move(head->method);
  SplitTarget(head->target, request.path, request.params);
  request.authorization = std::move(head->authorization);
  request.body = pending.substr(head->head_bytes, head->content_length);
  request.remote_address = remote_address;
  const auto answer = router_.Handle(request);
  keep_alive = head->keep_alive && !stopping_;
  AppendResponse(out, answer.status, answer.body, keep_alive, answer.retry_after_seconds);
  if (head_only) out.resize(out.size() - answer.body.size());
  offset += size;
  continued = false;
  return true;
}

}  // namespace backend::server
