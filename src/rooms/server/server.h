#pragma once
// The room server: accepts connections, runs the io_context threads, sweeps for time-outs and
// shuts down cleanly. bluff-rooms is a thin main around this class; tests can run it in-process.

#include <cstdint>
#include <memory>
#include <string>

#include "rooms/server/lobby.h"
#include "rooms/server/server_config.h"

namespace rooms::server {

struct StatsSnapshot {
  std::int64_t clients = 0;
  std::size_t rooms = 0;
  std::uint64_t connections_accepted = 0;
  std::uint64_t connections_refused = 0;
  std::uint64_t clients_dropped = 0;
  std::uint64_t calls_received = 0;
  std::uint64_t calls_delivered = 0;
  std::uint64_t log_lines_suppressed = 0;
  std::uint64_t bytes_in = 0;
  std::uint64_t bytes_out = 0;
};

class Server {
 public:
  // A null lobby means the in-memory one.
  explicit Server(ServerConfig config, std::unique_ptr<Lobby> lobby = nullptr);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds and starts the threads. Throws std::runtime_error with a readable message when the
  // configuration is invalid or the address cannot be bound.
  void Start();
  // Tells every client that the server shuts down, waits briefly for them to go, then stops.
  void Stop();

  std::uint16_t port() const;
  StatsSnapshot Stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rooms::server
