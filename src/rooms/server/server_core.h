#pragma once
// State shared by every session and room of one server: configuration, the threads, the
// lobby, the rooms of this node and the thread each lives on, the connected sessions and the
// counters behind the stats line. Its locks are taken on connection, room changes and the
// sweeps, never on the way of a call through a room.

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

#include "rooms/server/lobby.h"
#include "rooms/server/server_config.h"
#include "rooms/server/server_thread.h"
#include "rooms/server/ticket.h"
#include "rooms/wire/rooms.pb.h"

namespace rooms::server {

class Room;
class Session;

struct ServerStats {
  std::atomic<std::int64_t> clients{0};
  std::atomic<std::uint64_t> connections_accepted{0};
  std::atomic<std::uint64_t> connections_refused{0};
  std::atomic<std::uint64_t> clients_dropped{0};       // closed by the server for a limit or error
  std::atomic<std::uint64_t> log_lines_suppressed{0};  // over max_log_lines_per_second
};

// A room and the thread it lives on.
struct RoomRef {
  std::shared_ptr<Room> room;
  ServerThread* thread = nullptr;
};

class ServerCore {
 public:
  ServerCore(ServerConfig config, std::unique_ptr<Lobby> lobby);
  ~ServerCore();

  const ServerConfig& config() const { return config_; }
  Lobby& lobby() { return *lobby_; }
  // Signs and checks redirect tickets; only on a node of several (config().node).
  const TicketSigner* tickets() const { return tickets_.get(); }
  ServerStats& stats() { return stats_; }

  std::size_t thread_count() const { return threads_.size(); }
  ServerThread& thread(std::size_t index) { return *threads_[index]; }
  // The thread for the next accepted connection, in turn.
  ServerThread& NextThread();
  // Adds up one counter of every thread.
  template <typename Field>
  std::uint64_t Total(Field field) const {
    std::uint64_t sum = 0;
    for (const auto& thread : threads_) {
      sum += (thread->counters().*field).load(std::memory_order_relaxed);
    }
    return sum;
  }

  RoomRef FindRoom(const std::string& tag, const std::string& name);
  void AddRoom(const std::string& tag, std::shared_ptr<Room> room, ServerThread& thread);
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

  // Called after a flush: when all clients together are owed more than max_total_send_bytes,
  // drops the clients owed the most until the rest fit (one thread at a time; the others
  // skip the check meanwhile).
  void CheckSendBudget();

  // Whether a line about a dropped or refused client may be logged now; false (and counted)
  // once this second has had max_log_lines_per_second of them.
  bool MayLogDrop();

 private:
  const ServerConfig config_;
  std::unique_ptr<Lobby> lobby_;
  std::unique_ptr<TicketSigner> tickets_;
  ServerStats stats_;
  std::vector<std::unique_ptr<ServerThread>> threads_;
  std::atomic<std::size_t> next_thread_{0};

  std::mutex rooms_mutex_;
  std::unordered_map<std::string, RoomRef> rooms_;  // key: tag '\n' name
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
