#pragma once
// State shared by every session and room of one server: configuration, the lobby, the rooms
// of this node, the connected sessions and the counters behind the stats line.

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "rooms/net/frame_socket.h"
#include "rooms/server/lobby.h"
#include "rooms/server/server_config.h"
#include "rooms/wire/rooms.pb.h"

namespace rooms::server {

class Room;
class Session;

struct ServerStats {
  std::atomic<std::int64_t> clients{0};
  std::atomic<std::uint64_t> connections_accepted{0};
  std::atomic<std::uint64_t> connections_refused{0};
  std::atomic<std::uint64_t> clients_dropped{0};  // closed by the server for a limit or error
  std::atomic<std::uint64_t> calls_received{0};
  std::atomic<std::uint64_t> calls_delivered{0};
  std::atomic<std::uint64_t> log_lines_suppressed{0};  // over max_log_lines_per_second
  ByteCounters bytes;
};

class ServerCore {
 public:
  ServerCore(asio::io_context& io, ServerConfig config, std::unique_ptr<Lobby> lobby);

  asio::io_context& io() { return io_; }
  // Where a session or a room runs: a strand of its own, or with a single io_context thread
  // (already serial) the plain executor, which spares the strand's locking on every step.
  asio::any_io_executor MakeExecutor();
  const ServerConfig& config() const { return config_; }
  Lobby& lobby() { return *lobby_; }
  ServerStats& stats() { return stats_; }

  std::shared_ptr<Room> FindRoom(const std::string& tag, const std::string& name);
  void AddRoom(const std::string& tag, std::shared_ptr<Room> room);
  // Removes the room only if `room` is still the one registered under its name.
  void RemoveRoom(const std::string& tag, const std::string& name, const Room* room);
  std::size_t RoomCount();
  // A fresh name for a room created without one; the lobby still checks that it is free.
  std::string NewRoomName();

  // Registers a new connection; empty when admitted, else why it is refused. `number` is the
  // connection's place in the order of admission. When the connections yet to say hello are at
  // their limit, the oldest of them is dropped to make room.
  std::string Admit(const std::shared_ptr<Session>& session, const std::string& address,
                    wire::ErrorCode& code, std::uint64_t& number);
  // The connection admitted as `number` has said hello: it no longer counts as unauthenticated.
  void Authenticated(std::uint64_t number);
  void Forget(const Session* session, const std::string& address, std::uint64_t number);
  std::vector<std::shared_ptr<Session>> Sessions();

  // Called after bytes were queued for a client: when all clients together are owed more than
  // max_total_send_bytes, drops the clients owed the most until the rest fit (once at a time,
  // off the caller's path).
  void CheckSendBudget();

  // Whether a line about a dropped or refused client may be logged now; false (and counted)
  // once this second has had max_log_lines_per_second of them.
  bool MayLogDrop();

 private:
  asio::io_context& io_;
  const ServerConfig config_;
  std::unique_ptr<Lobby> lobby_;
  ServerStats stats_;

  std::mutex rooms_mutex_;
  std::unordered_map<std::string, std::shared_ptr<Room>> rooms_;  // key: tag '\n' name
  std::mt19937_64 name_random_;

  std::mutex sessions_mutex_;
  std::unordered_map<const Session*, std::shared_ptr<Session>> sessions_;
  std::unordered_map<std::string, int> clients_per_address_;
  // Connections yet to say hello, oldest first.
  std::map<std::uint64_t, std::weak_ptr<Session>> unauthenticated_;
  std::uint64_t admissions_ = 0;

  void DropBiggestDebtors();
  std::atomic<bool> shedding_{false};

  std::mutex log_mutex_;
  std::chrono::steady_clock::time_point log_window_start_;
  int log_lines_in_window_ = 0;
};

}  // namespace rooms::server
