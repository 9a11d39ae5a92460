// Fuzzes what a client can send to bluff-rooms. Each input is split by its first byte into
// chunks and goes two ways:
//  - straight into a FrameDecoder, each frame parsed and checked as the server checks requests;
//  - over loopback into a real server running in this process (after a hello when the first
//    byte is odd), which must answer or close and never crash, leak or hang.
#include <spdlog/spdlog.h>

#include <asio.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "rooms/server/server.h"
#include "rooms/server/validation.h"
#include "rooms/wire/frame_codec.h"
#include "rooms/wire/rooms.pb.h"
#include "support/loopback.h"

namespace {

constexpr std::size_t kMaxFrame = 4096;

void CheckLikeTheServer(std::string_view body) {
  rooms::wire::ClientMessage message;
  if (!message.ParseFromArray(body.data(), static_cast<int>(body.size()))) return;
  using rooms::wire::ClientMessage;
  switch (message.kind_case()) {
    case ClientMessage::kHello:
      rooms::server::CheckHello(message.hello());
      break;
    case ClientMessage::kCreateRoom:
      rooms::server::CheckCreateRoom(message.create_room(), 16);
      break;
    case ClientMessage::kJoinRoom:
      rooms::server::CheckJoinRoom(message.join_room());
      break;
    case ClientMessage::kJoinRandom:
      rooms::server::CheckJoinRandom(message.join_random());
      break;
    case ClientMessage::kSetNickName:
      rooms::server::CheckNickName(message.set_nick_name().nick_name());
      break;
    case ClientMessage::kCall:
      rooms::server::CheckCall(message.call());
      break;
    default:
      break;
  }
}

rooms::server::Server& SharedServer() {
  static auto server = [] {
    spdlog::set_level(spdlog::level::off);  // every rejected input would log a line
    rooms::server::ServerConfig config;
    config.address = testsupport::kLoopbackHost;
    config.port = 0;  // a free one
    config.max_frame_bytes = kMaxFrame;
    config.max_clients_per_address = 1000;
    config.handshake_timeout = std::chrono::milliseconds(200);
    config.idle_timeout = std::chrono::milliseconds(200);
    auto s = std::make_unique<rooms::server::Server>(config);
    s->Start();
    return s;
  }();
  return *server;
}

void SendToServer(const std::uint8_t* data, std::size_t size, bool hello_first) {
  asio::io_context io;
  std::error_code error;
  auto socket = testsupport::ConnectLoopback(io, SharedServer().port(), error);
  if (error) return;
  if (hello_first) {
    rooms::wire::ClientMessage hello;
    hello.mutable_hello()->set_protocol(rooms::kProtocolVersion);
    hello.mutable_hello()->set_version_tag("fuzz");
    asio::write(socket, asio::buffer(rooms::EncodeFrame(hello)), error);
  }
  asio::write(socket, asio::buffer(data, size), error);
  socket.shutdown(asio::ip::tcp::socket::shutdown_send, error);
  // Read whatever the server answers until it closes (the idle time-out bounds the wait).
  char buffer[4096];
  while (!error) socket.read_some(asio::buffer(buffer), error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = 1 + data[0] % 64;
  const std::uint8_t* body = data + 1;
  const std::size_t body_size = size - 1;

  rooms::FrameDecoder decoder(kMaxFrame);
  for (std::size_t offset = 0; offset < body_size; offset += chunk) {
    const std::size_t n = std::min(chunk, body_size - offset);
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(body + offset), n));
    std::string_view frame;
    rooms::FrameDecoder::Status status;
    while ((status = decoder.Next(frame)) == rooms::FrameDecoder::Status::kFrame) {
      CheckLikeTheServer(frame);
    }
    if (status == rooms::FrameDecoder::Status::kTooLarge) break;
  }

  SendToServer(body, body_size, (data[0] & 1) != 0);
  return 0;
}
