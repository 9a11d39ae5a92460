#pragma once
// Loopback networking for tests. Everything a test listens on, connects to or starts a server on
// is 127.0.0.1 with a port the kernel picks, so parallel tests never collide and nothing leaves
// the machine.
#include <asio.hpp>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace testsupport {

inline constexpr const char* kLoopbackHost = "127.0.0.1";

inline asio::ip::tcp::endpoint LoopbackEndpoint(std::uint16_t port) {
  return {asio::ip::make_address_v4(kLoopbackHost), port};
}

// Flags that put bluff-rooms on loopback on a port of its choosing (it prints the port).
inline std::vector<std::string> LoopbackServerArgs() {
  return {"--address", kLoopbackHost, "--port", "0"};
}

// Kernel buffer sizes for a socket; 0 keeps the kernel's default. Small buffers on both ends
// keep what the kernel holds of a stalled connection to a few kilobytes.
struct SocketBuffers {
  int send_bytes = 0;
  int receive_bytes = 0;
};

template <typename Socket>
void ApplyBuffers(Socket& socket, SocketBuffers buffers, std::error_code& error) {
  if (!error && buffers.send_bytes > 0) {
    socket.set_option(asio::socket_base::send_buffer_size(buffers.send_bytes), error);
  }
  if (!error && buffers.receive_bytes > 0) {
    socket.set_option(asio::socket_base::receive_buffer_size(buffers.receive_bytes), error);
  }
}

// A listener on a free loopback port. Accepted sockets inherit its buffer sizes.
class LoopbackListener {
 public:
  explicit LoopbackListener(asio::io_context& io, SocketBuffers buffers = {}) : acceptor_(io) {
    const auto endpoint = LoopbackEndpoint(0);
    std::error_code error;
    acceptor_.open(endpoint.protocol(), error);
    ApplyBuffers(acceptor_, buffers, error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) throw std::system_error(error, "cannot listen on a loopback port");
  }

  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }
  asio::ip::tcp::socket Accept() { return acceptor_.accept(); }
  void Close() { acceptor_.close(); }

 private:
  asio::ip::tcp::acceptor acceptor_;
};

// A socket connected to `port` on loopback; `error` tells whether it worked. Buffer sizes are
// set before connecting, while the receive window can still be negotiated from them.
inline asio::ip::tcp::socket ConnectLoopback(asio::io_context& io, std::uint16_t port,
                                             std::error_code& error, SocketBuffers buffers = {}) {
  asio::ip::tcp::socket socket(io);
  const auto endpoint = LoopbackEndpoint(port);
  socket.open(endpoint.protocol(), error);
  ApplyBuffers(socket, buffers, error);
  if (!error) socket.connect(endpoint, error);
  return socket;
}

// As above; throws std::system_error when the connection fails.
inline asio::ip::tcp::socket ConnectLoopback(asio::io_context& io, std::uint16_t port,
                                             SocketBuffers buffers = {}) {
  std::error_code error;
  auto socket = ConnectLoopback(io, port, error, buffers);
  if (error) {
    throw std::system_error(error, "cannot connect to loopback port " + std::to_string(port));
  }
  return socket;
}

// A loopback port that nothing listens on: taken from the kernel and given back at once.
inline std::uint16_t UnusedLoopbackPort() {
  asio::io_context io;
  LoopbackListener probe(io);
  return probe.port();
}

// Both ends of one loopback TCP connection, with the same buffer sizes on each.
struct LoopbackPair {
  asio::ip::tcp::socket near;
  asio::ip::tcp::socket far;
};

inline LoopbackPair ConnectedLoopbackPair(asio::io_context& io, SocketBuffers buffers = {}) {
  LoopbackListener listener(io, buffers);
  auto near = ConnectLoopback(io, listener.port(), buffers);
  auto far = listener.Accept();
  return {std::move(near), std::move(far)};
}

}  // namespace testsupport
