/*
 * Keeps what the threads of one server share: the rooms with their threads, the connected sessions
 * and the counts that limit them. Separate mutexes guard the rooms, the sessions and the log
 * window, and no function here takes one while holding another. A session enters through Admit,
 * which may evict one that has not said hello, leaves the waiting list through Authenticated and
 * is removed by Forget when its connection closes. After a flush a thread runs CheckSendBudget,
 * which sheds the clients owed the most.
 */
#include "rooms/server/server_core.h"

#include <algorithm>
#include <asio.hpp>
#include <cstdio>

#include "rooms/server/room.h"
#include "rooms/server/session.h"

namespace rooms::server {
namespace {
// The separator keeps apart pairs that would otherwise join to the same text: tag "a" with room
// "bc" and tag "ab" with room "c".
std::string RoomKey(const std::string& tag, const std::string& name) {
  return tag + '\n' + name;
}
}  // namespace

ServerCore::ServerCore(ServerConfig config, std::unique_ptr<Lobby> lobby)
    : config_(std::move(config)),
      lobby_(lobby ? std::move(lobby) : MakeInMemoryLobby()),
      name_random_(std::random_device{}()) {
  if (config_.node.clustered()) {
    tickets_ = std::make_unique<TicketSigner>(config_.node.ticket_secret);
  }
  // At least one thread is made even if the setting is 0, since NextThread takes its count modulo
  // the number of threads.
  for (int i = 0; i < std::max(1, config_.threads); ++i) {
    threads_.push_back(std::make_unique<ServerThread>(i));
    threads_.back()->SetAfterFlush([this] { CheckSendBudget(); });
  }
}

// Rooms and sessions go before the threads whose sockets and timers they hold.
ServerCore::~ServerCore() {
  rooms_.clear();
  sessions_.clear();
  unauthenticated_.clear();
}

ServerThread& ServerCore::NextThread() {
  return *threads_[next_thread_.fetch_add(1, std::memory_order_relaxed) % threads_.size()];
}

RoomRef ServerCore::FindRoom(const std::string& tag, const std::string& name) {
  std::lock_guard lock(rooms_mutex_);
  const auto it = rooms_.find(RoomKey(tag, name));
  return it == rooms_.end() ? RoomRef{} : it->second;
}

void ServerCore::AddRoom(const std::string& tag, std::shared_ptr<Room> room, ServerThread& thread) {
  std::lock_guard lock(rooms_mutex_);
  const std::string key = RoomKey(tag, room->name());
  rooms_[key] = RoomRef{std::move(room), &thread};
}

void ServerCore::RemoveRoom(const std::string& tag, const std::string& name, const Room* room) {
  std::lock_guard lock(rooms_mutex_);
  const auto it = rooms_.find(RoomKey(tag, name));
  if (it != rooms_.end() && it->second.room.get() == room) rooms_.erase(it);
}

std::size_t ServerCore::RoomCount() {
  std::lock_guard lock(rooms_mutex_);
  return rooms_.size();
}

std::string ServerCore::NewRoomName() {
  std::uint64_t bits;
  {
    std::lock_guard lock(rooms_mutex_);
    bits = name_random_();
  }
  char name[24];
  // The low 48 bits give 12 hex digits; with "room-" and the ending null that is 18 of the 24
  // bytes.
  std::snprintf(name, sizeof name, "room-%012llx",
                static_cast<unsigned long long>(bits & 0xffffffffffffULL));
  return name;
}

std::string ServerCore::Admit(const std::shared_ptr<Session>& session, const std::string& address,
                              wire::ErrorCode& code, std::uint64_t& number) {
  std::shared_ptr<Session> evicted;
  {
    std::lock_guard lock(sessions_mutex_);
    const auto per_address = clients_per_address_.find(address);
    if (per_address != clients_per_address_.end() &&
        per_address->second >= config_.max_clients_per_address) {
      code = wire::ERROR_TOO_MANY_CONNECTIONS;
      return "too many connections from " + address + " (limit " +
             std::to_string(config_.max_clients_per_address) + ")";
    }
    // The oldest connection without a hello makes room, and stops counting at once: a flood
    // of silent connections only churns through its budget, which is below the cap, and
    // never pushes the total to the cap before honest clients say hello. (Until it has closed,
    // which takes a moment, the total may be one over the cap for each one evicted.)
    const bool evict =
        unauthenticated_.size() >= static_cast<std::size_t>(UnauthenticatedBudget(config_));
    // With a limit of 5000 and 5000 sessions registered, a newcomer is refused unless one is
    // evicted: then 4999 is compared and it gets in, making 5001 until the evicted one has closed.
    if (sessions_.size() - (evict ? 1 : 0) >= static_cast<std::size_t>(config_.max_clients)) {
      code = wire::ERROR_SERVER_FULL;
      return "server full: " + std::to_string(config_.max_clients) + " clients connected";
    }
    if (evict) {
      // Admission numbers only rise, so the first key of the ordered map is the oldest connection.
      const auto oldest = unauthenticated_.begin();
      evicted = oldest->second.lock();
      unauthenticated_.erase(oldest);
    }
    ++clients_per_address_[address];
    number = ++admissions_;
    sessions_.emplace(session.get(), session);
    unauthenticated_.emplace(number, session);
    stats_.clients.store(static_cast<std::int64_t>(sessions_.size()), std::memory_order_relaxed);
  }
  // The kick waits until the lock is released: on this thread it may run at once, and a session
  // that closes calls Forget, which takes the same mutex.
  if (evicted) {
    evicted->Kick(wire::ERROR_HANDSHAKE_TIMEOUT,
                  "no hello yet while " + std::to_string(UnauthenticatedBudget(config_)) +
                      " connections wait for one: the oldest makes room for a new one");
  }
  return {};
}

void ServerCore::Authenticated(std::uint64_t number) {
  std::lock_guard lock(sessions_mutex_);
  unauthenticated_.erase(number);
}

void ServerCore::Forget(const Session* session, const std::string& address, std::uint64_t number) {
  std::lock_guard lock(sessions_mutex_);
  // Nothing erased means the session was refused or is already forgotten, so the counts must not
  // be lowered for it.
  if (sessions_.erase(session) == 0) return;
  unauthenticated_.erase(number);
  if (const auto it = clients_per_address_.find(address); it != clients_per_address_.end()) {
    if (--it->second <= 0) clients_per_address_.erase(it);
  }
  stats_.clients.store(static_cast<std::int64_t>(sessions_.size()), std::memory_order_relaxed);
}

void ServerCore::CheckSendBudget() {
  if (Total(&ThreadCounters::bytes_owed) <= config_.max_total_send_bytes) return;
  if (shedding_.exchange(true, std::memory_order_acq_rel)) return;
  DropBiggestDebtors();
}

void ServerCore::DropBiggestDebtors() {
  std::vector<std::pair<std::size_t, std::shared_ptr<Session>>> debtors;
  std::size_t total = Total(&ThreadCounters::bytes_owed);
  for (auto& session : Sessions()) {
    const std::size_t owed = session->owed_bytes();
    if (owed == 0) continue;
    // A client already on its way out frees what it is owed shortly.
    if (session->closing()) {
      // The total and the debts are read at different moments while the threads keep writing, so
      // min keeps the unsigned difference from wrapping.
      total -= std::min(total, owed);
      continue;
    }
    debtors.emplace_back(owed, std::move(session));
  }
  std::sort(debtors.begin(), debtors.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  // With a budget of 256, a total of 300 and debts of 40, 30 and 10, the first drop leaves 260,
  // still over, the second 230, and the third client stays.
  for (auto& [owed, session] : debtors) {
    if (total <= config_.max_total_send_bytes) break;
    session->DropForSendBudget(owed, total);
    total -= std::min(total, owed);
  }
  shedding_.store(false, std::memory_order_release);
  // Frames queued on other threads meanwhile are checked after their next flush.
}

bool ServerCore::MayLogDrop() {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(log_mutex_);
  // The window opens with the first call that comes a second or more after the last one opened. At
  // a limit of 20, the 21st line within it is counted as suppressed.
  if (now - log_window_start_ >= std::chrono::seconds(1)) {
    log_window_start_ = now;
    log_lines_in_window_ = 0;
  }
  if (log_lines_in_window_ < config_.max_log_lines_per_second) {
    ++log_lines_in_window_;
    return true;
  }
  stats_.log_lines_suppressed.fetch_add(1, std::memory_order_relaxed);
  return false;
}

std::vector<std::shared_ptr<Session>> ServerCore::Sessions() {
  // The list is copied under the lock, so callers can kick or close sessions without holding it,
  // and the shared pointers keep the sessions alive meanwhile.
  std::lock_guard lock(sessions_mutex_);
  std::vector<std::shared_ptr<Session>> out;
  out.reserve(sessions_.size());
  for (const auto& [key, session] : sessions_) out.push_back(session);
  return out;
}

}  // namespace rooms::server
