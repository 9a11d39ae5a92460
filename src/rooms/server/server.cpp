/*
 * Runs the accept loop, the time-out sweep and the shutdown around one ServerCore. The acceptor
 * and both timers work on thread 0, which deals each accepted socket to the next thread in turn.
 * Start binds the address, arms the accept loop and the sweep, and only then lets the threads run.
 * Stop sets the stopping flag, says goodbye to the sessions, waits, closes those left, joins the
 * threads and drains their queues. The flag keeps handlers that are still pending from arming
 * themselves again.
 */
#include "rooms/server/server.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <asio.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

#include "rooms/server/server_core.h"
#include "rooms/server/server_thread.h"
#include "rooms/server/session.h"

namespace rooms::server {

struct Server::Impl {
  Impl(ServerConfig config, std::unique_ptr<Lobby> lobby)
      : core(std::move(config), std::move(lobby)),
        acceptor(core.thread(0).io()),
        sweep_timer(core.thread(0).io()),
        accept_retry_timer(core.thread(0).io()) {}

  // Connections are dealt to the threads in turn; a session moves later if its room is on
  // another one.
  void Accept() {
    ServerThread& target = core.NextThread();
    // The new socket belongs to the target's io_context, but this handler runs on thread 0, where
    // the acceptor lives. The session is therefore only built and admitted here; Start, which uses
    // the socket, is posted to the target.
    acceptor.async_accept(target.io(), [this, &target](const std::error_code& error,
                                                       asio::ip::tcp::socket socket) {
      // Closing the acceptor completes the pending accept with an error, so the flag is read
      // first: a shutdown must not pass for a failed accept and arm the retry timer.
      if (stopping) return;
      if (error) {
        // Out of descriptors and the like: wait a little instead of spinning.
        if (core.MayLogDrop()) spdlog::warn("accept failed: {}", error.message());
        accept_retry_timer.expires_after(std::chrono::milliseconds(50));
        accept_retry_timer.async_wait([this](const std::error_code& e) {
          if (!e && !stopping) Accept();
        });
        return;
      }
      // The peer may be gone already, and then its address cannot be read. Such connections all
      // count under the one address "unknown" for the per-address limit.
      std::error_code ignored;
      const auto remote = socket.remote_endpoint(ignored);
      std::string address = ignored ? "unknown" : remote.address().to_string();
      auto session = std::make_shared<Session>(core, target, std::move(socket), std::move(address));
      session->Admit();
      asio::post(target.io(), [session = std::move(session)] { session->Start(); });
      Accept();
    });
  }

  // One timer checks every session's handshake and idle time instead of a timer per session.
  std::chrono::milliseconds SweepInterval() const {
    const auto& config = core.config();
    // With the defaults, 5000 ms and 30000 ms, a quarter of the shorter is 1250 ms, cut to 1000. A
    // time-out of 200 ms gives 50 ms. The floor of 10 ms keeps tiny time-outs from turning the
    // sweep into a busy loop.
    const auto shortest = std::min(config.handshake_timeout, config.idle_timeout);
    return std::clamp(shortest / 4, std::chrono::milliseconds(10), std::chrono::milliseconds(1000));
  }

  void Sweep() {
    sweep_timer.expires_after(SweepInterval());
    sweep_timer.async_wait([this](const std::error_code& error) {
      if (error || stopping) return;
      const auto now = Session::Clock::now();
      for (const auto& session : core.Sessions()) session->CheckTimeouts(now);
      Sweep();
    });
  }

  // Polls the client count, which falls as sessions are forgotten. The caller sleeps while the
  // server's threads do the closing, so it must not be one of them.
  bool WaitForClientsToGo(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (core.stats().clients.load() > 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return core.stats().clients.load() == 0;
  }

  ServerCore core;  // first in, last out: it owns the threads the members below run on
  asio::ip::tcp::acceptor acceptor;
  asio::steady_timer sweep_timer;
  asio::steady_timer accept_retry_timer;
  std::atomic<bool> stopping{false};
  bool started = false;
  std::uint16_t bound_port = 0;
};

Server::Server(ServerConfig config, std::unique_ptr<Lobby> lobby)
    : impl_(std::make_unique<Impl>(std::move(config), std::move(lobby))) {}

Server::~Server() {
  Stop();
}

void Server::Start() {
  if (impl_->started) return;
  const auto& config = impl_->core.config();
  if (auto error = ValidateConfig(config); !error.empty()) {
    throw std::runtime_error("invalid configuration: " + error);
  }
  std::error_code error;
  const auto address = asio::ip::make_address(config.address, error);
  if (error) throw std::runtime_error("invalid listen address '" + config.address + "'");
  const asio::ip::tcp::endpoint endpoint(address, config.port);
  auto& acceptor = impl_->acceptor;
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    throw std::runtime_error("cannot listen on " + config.address + ":" +
                             std::to_string(config.port) + ": " + error.message());
  }
  impl_->bound_port = acceptor.local_endpoint().port();
  impl_->started = true;
  // No thread runs yet, so the acceptor and the timer can be armed from the caller's thread
  // without a race.
  impl_->Accept();
  impl_->Sweep();
  for (std::size_t i = 0; i < impl_->core.thread_count(); ++i) impl_->core.thread(i).Start();
}

void Server::Stop() {
  if (!impl_->started || impl_->stopping.exchange(true)) return;
  auto& core = impl_->core;
  // Thread 0 uses the acceptor and the timers, and asio objects may not be shared between threads
  // without a lock, so they are closed there.
  asio::post(core.thread(0).io(), [this] {
    std::error_code ignored;
    impl_->acceptor.close(ignored);
    impl_->sweep_timer.cancel();
    impl_->accept_retry_timer.cancel();
  });
  for (const auto& session : core.Sessions()) {
    session->Kick(wire::ERROR_SHUTTING_DOWN, "server shutting down");
  }
  // Give the goodbye frames a moment to leave; sessions forget themselves as they close.
  if (!impl_->WaitForClientsToGo(std::chrono::seconds(2))) {
    for (const auto& session : core.Sessions()) session->Close();
    impl_->WaitForClientsToGo(std::chrono::seconds(1));
  }
  for (std::size_t i = 0; i < core.thread_count(); ++i) core.thread(i).Stop();
  // What is still queued runs now, with every thread stopped, so no handler is left holding
  // a socket of another thread's io_context when the threads go.
  for (int round = 0; round < 100; ++round) {
    // A handler run here can post to a queue that was drained a moment ago, so the rounds go on
    // until a full one runs nothing. The cap of 100 ends the loop even if handlers keep posting.
    std::size_t ran = 0;
    for (std::size_t i = 0; i < core.thread_count(); ++i) ran += core.thread(i).Drain();
    if (ran == 0) break;
  }
}

std::uint16_t Server::port() const {
  return impl_->bound_port;
}

StatsSnapshot Server::Stats() const {
  auto& stats = impl_->core.stats();
  StatsSnapshot out;
  out.clients = stats.clients.load(std::memory_order_relaxed);
  out.rooms = impl_->core.RoomCount();
  out.connections_accepted = stats.connections_accepted.load(std::memory_order_relaxed);
  out.connections_refused = stats.connections_refused.load(std::memory_order_relaxed);
  out.clients_dropped = stats.clients_dropped.load(std::memory_order_relaxed);
  out.calls_received = impl_->core.Total(&ThreadCounters::calls_received);
  out.calls_delivered = impl_->core.Total(&ThreadCounters::calls_delivered);
  out.log_lines_suppressed = stats.log_lines_suppressed.load(std::memory_order_relaxed);
  out.bytes_in = impl_->core.Total(&ThreadCounters::bytes_in);
  out.bytes_out = impl_->core.Total(&ThreadCounters::bytes_out);
  return out;
}

}  // namespace rooms::server
