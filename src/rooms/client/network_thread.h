#pragma once
// The thread that owns the client's sockets and keep-alive. One per client by default; many
// clients (a bot runner, a load generator) may share one.

#include <asio.hpp>
#include <future>
#include <memory>
#include <thread>

namespace rooms {

class NetworkThread {
 public:
  NetworkThread();
  // Lets closing connections finish (briefly), then stops the io_context and joins the thread.
  ~NetworkThread();
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;

  asio::io_context& io() { return io_; }

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::promise<void> ran_out_of_work_;
  std::thread thread_;
};

}  // namespace rooms
