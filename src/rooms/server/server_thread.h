#pragma once
// One of the server's threads with an io_context of its own (concurrency hint 1: the
// scheduler runs as for a single thread, and its locks are never contended). The rooms and
// sessions it owns run only here. Output is not written
// where it is produced: connections with frames to send line up here, and once the ready
// handlers of a turn have run they are flushed together, one send() per connection for the
// frames of every sender in the batch.

#include <asio.hpp>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

namespace rooms::server {

class Connection;

// Counters written by one thread only, added up for the stats line.
struct alignas(64) ThreadCounters {
  std::atomic<std::uint64_t> calls_received{0};
  std::atomic<std::uint64_t> calls_delivered{0};
  std::atomic<std::uint64_t> bytes_in{0};
  std::atomic<std::uint64_t> bytes_out{0};
  std::atomic<std::size_t> bytes_owed{0};  // to the clients of this thread's connections

  // Only the owning thread writes, so a plain load and store is enough (and takes no lock).
  template <typename T>
  static void Add(std::atomic<T>& counter, std::type_identity_t<T> n) {
    counter.store(counter.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
  }
  template <typename T>
  static void Subtract(std::atomic<T>& counter, std::type_identity_t<T> n) {
    counter.store(counter.load(std::memory_order_relaxed) - n, std::memory_order_relaxed);
  }
};

class ServerThread {
 public:
  explicit ServerThread(int index);
  ~ServerThread();
  ServerThread(const ServerThread&) = delete;
  ServerThread& operator=(const ServerThread&) = delete;

  int index() const { return index_; }
  asio::io_context& io() { return io_; }
  ThreadCounters& counters() { return counters_; }

  // This thread only: `connection` has output; it is flushed after the ready handlers.
  void ScheduleFlush(std::shared_ptr<Connection> connection);
  // This thread only: bytes were queued where no flush is due (the connection waits for room
  // to write); the after-flush step still runs after the ready handlers.
  void ScheduleAfterFlush();
  // Runs after every flush, on this thread (the server checks its total send budget there).
  void SetAfterFlush(std::function<void()> after_flush) { after_flush_ = std::move(after_flush); }

  void Start();
  // Stops the loop and joins the thread; then runs what is left in the queue, so no handler
  // outlives the objects it holds.
  void Stop();
  // Runs the handlers that are ready without waiting; the number run. For after Stop().
  std::size_t Drain();
  // Whether the caller is this thread.
  bool running_here() const;

 private:
  void Flush();
  void PostFlush();

  const int index_;
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
  ThreadCounters counters_;
  std::vector<std::shared_ptr<Connection>> pending_;
  std::vector<std::shared_ptr<Connection>> flushing_;
  bool flush_posted_ = false;
  std::function<void()> after_flush_;
};

}  // namespace rooms::server
