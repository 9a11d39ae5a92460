#pragma once
// The network-thread half of a client: one connection attempt and its life, from resolving
// the host through the handshake to the keep-alive and the background time-out. Whatever it
// receives goes to the inbox; it never calls the user.

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "rooms/client/inbox.h"
#include "rooms/client/types.h"
#include "rooms/net/frame_socket.h"

namespace rooms {

class ClientConnection : public std::enable_shared_from_this<ClientConnection> {
 public:
  ClientConnection(asio::io_context& io, ClientSettings settings, std::uint64_t generation,
                   std::shared_ptr<Inbox> inbox);

  // The calls below may come from any thread.
  void Start();
  // False while not connected or when the connection is going down.
  bool Send(Frame frame);
  // Ends the connection without reporting it.
  void Close();
  // While in the background the connection closes after `timeout`, unless the app returns.
  void SetBackground(bool background, std::chrono::milliseconds timeout);

  std::chrono::microseconds round_trip() const {
    return std::chrono::microseconds(round_trip_us_.load(std::memory_order_relaxed));
  }

 private:
  using Clock = std::chrono::steady_clock;

  void OnResolved(const asio::ip::tcp::resolver::results_type& endpoints);
  void OnConnected(asio::ip::tcp::socket socket);
  void OnFrame(std::string_view body);
  void OnSocketClosed(FrameSocket::CloseReason reason, const std::string& detail);
  void Fail(DisconnectCause cause, std::string message);  // network thread
  void Report(DisconnectInfo info);
  void SchedulePing();

  asio::io_context& io_;
  const ClientSettings settings_;
  const std::uint64_t generation_;
  std::shared_ptr<Inbox> inbox_;
  asio::ip::tcp::resolver resolver_;
  asio::steady_timer connect_timer_;
  asio::steady_timer ping_timer_;
  asio::steady_timer background_timer_;

  std::mutex socket_mutex_;
  std::shared_ptr<FrameSocket> socket_;

  std::atomic<bool> welcomed_{false};
  std::atomic<std::int64_t> round_trip_us_{0};
  // Network thread only.
  bool finished_ = false;                  // reported, or closed on request
  std::optional<DisconnectInfo> pending_;  // why we are closing, to report once closed
  Clock::time_point last_heard_;
};

}  // namespace rooms
