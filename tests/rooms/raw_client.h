#pragma once
// A bare TCP connection for tests that speak the wire protocol by hand, or badly on purpose.

#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "rooms/wire/frame_codec.h"
#include "rooms/wire/rooms.pb.h"

namespace rooms::testing {

class RawClient {
 public:
  explicit RawClient(std::uint16_t port, int receive_buffer_bytes = 0);

  bool SendBytes(const std::string& bytes);
  bool Send(const wire::ClientMessage& message);
  bool Hello(const std::string& tag = "Bluff_v1.0_Tarn", const std::string& nick = "raw");
  // The next whole message from the server; nullopt on time-out or end of stream. A zero
  // limit only looks at what has already arrived.
  std::optional<wire::ServerMessage> Receive(
      std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Reads until a Disconnect arrives (its code) or the stream ends; ERROR_NONE when neither.
  wire::ErrorCode WaitForDisconnect(std::chrono::milliseconds limit = std::chrono::seconds(5));
  // True once the server has closed the stream.
  bool WaitForClose(std::chrono::milliseconds limit = std::chrono::seconds(5));
  void Close();
  // Every byte read from the server so far, frames not yet whole included.
  std::size_t bytes_received() const { return bytes_received_; }

 private:
  asio::io_context io_;
  asio::ip::tcp::socket socket_;
  FrameDecoder decoder_{16 * 1024 * 1024};
  bool closed_by_peer_ = false;
  std::size_t bytes_received_ = 0;
};

}  // namespace rooms::testing
