#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace rooms::server {

// The default number of server threads: one per core, at most this many. Each thread owns
// whole rooms, so more threads than cores only adds switching.
inline constexpr int kMaxDefaultThreads = 16;
int DefaultThreadCount();

// Set when the node is one of several over a shared room directory; empty id: a lone server.
struct NodeConfig {
  std::string node_id;
  std::string public_address;  // host:port where clients reach this node
  std::string ticket_secret;   // shared by every node; signs redirect tickets; never logged
  std::chrono::milliseconds ticket_lifetime{10000};
  bool clustered() const { return !node_id.empty(); }
};
inline constexpr std::size_t kMinTicketSecretBytes = 16;

// Everything a deployment may tune. Every outside input is bounded by one of these.
struct ServerConfig {
  std::string address = "127.0.0.1";
  std::uint16_t port = 5055;  // 0: any free port (see Server::port())
  int threads = DefaultThreadCount();

  std::size_t max_frame_bytes = 64 * 1024;
  std::size_t max_send_queue_bytes = 1024 * 1024;  // per client; a client over it is dropped
  // Bytes owed to all clients together; over it the clients owed the most are dropped first.
  std::size_t max_total_send_bytes = 256 * 1024 * 1024;
  // The kernel's send buffer per client (SO_SNDBUF; 0: the kernel's own, which grows to
  // megabytes). A small one lets the limits above see a stalled reader within seconds.
  int send_buffer_bytes = 128 * 1024;
  int max_calls_per_second = 200;  // every request counts; over it requests are dropped
  int max_rooms_per_client = 10;   // room creations per connection per minute
  int max_clients_per_address = 32;
  int max_clients = 5000;
  // Connections that have not said hello yet, a share of max_clients: when a new connection
  // would pass it the oldest of them is dropped, so silent connections never hold every slot.
  // 0: a quarter of max_clients.
  int max_unauthenticated_clients = 0;
  int max_players_per_room = 16;
  std::chrono::milliseconds handshake_timeout{5000};
  std::chrono::milliseconds idle_timeout{30000};
  // Lines about dropped or refused clients per second; the rest are counted in the stats line,
  // so a flood of hostile clients cannot flood the log.
  int max_log_lines_per_second = 20;
  NodeConfig node;
};

// The number of connections that may wait for their hello at once.
int UnauthenticatedBudget(const ServerConfig& config);

// Checks the configuration; an empty string when it is usable, else what is wrong.
std::string ValidateConfig(const ServerConfig& config);

}  // namespace rooms::server
