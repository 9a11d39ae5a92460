/*
 * Speaks the framed protocol over one loopback connection, sending messages or raw bytes and
 * reading answers against a deadline. Bytes from the socket go into a decoder that keeps partial
 * frames from one Receive call to the next. The two waiting methods are loops around Receive, so
 * the messages they pass over are consumed and cannot be read again later.
 */
#include "raw_client.h"

#include <poll.h>

#include <algorithm>

#include "support/loopback.h"

namespace rooms::testing {

RawClient::RawClient(std::uint16_t port, int receive_buffer_bytes)
    : socket_(testsupport::ConnectLoopback(io_, port, {.receive_bytes = receive_buffer_bytes})) {}

// asio::write goes on until every byte is handed over or an error occurs. True does not mean that
// the server has read them.
bool RawClient::SendBytes(const std::string& bytes) {
  std::error_code error;
  asio::write(socket_, asio::buffer(bytes), error);
  return !error;
}

bool RawClient::Send(const wire::ClientMessage& message) {
  return SendBytes(EncodeFrame(message));
}

bool RawClient::Hello(const std::string& tag, const std::string& nick) {
  wire::ClientMessage hello;
  hello.mutable_hello()->set_protocol(kProtocolVersion);
  hello.mutable_hello()->set_version_tag(tag);
  hello.mutable_hello()->set_nick_name(nick);
  return Send(hello);
}

std::optional<wire::ServerMessage> RawClient::Receive(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    std::string_view body;
    // The decoder is asked before the socket, because one read may have brought several frames;
    // the later ones are returned without waiting.
    if (decoder_.Next(body) == FrameDecoder::Status::kFrame) {
      wire::ServerMessage message;
      if (!message.ParseFromArray(body.data(), static_cast<int>(body.size()))) return std::nullopt;
      return message;
    }
    if (closed_by_peer_) return std::nullopt;
    // Past the deadline it still takes what has already arrived, so a zero limit polls.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd fd{socket_.native_handle(), POLLIN, 0};
    // The wait is held at 0 or more since poll() takes a negative time-out as no time-out at all.
    // A time-out and a failed poll both end in nullopt.
    if (poll(&fd, 1, static_cast<int>(std::max<std::int64_t>(0, left.count()))) <= 0) {
      return std::nullopt;
    }
    std::error_code error;
    char* space = decoder_.Prepare(4096);
    const std::size_t n = socket_.read_some(asio::buffer(space, 4096), error);
    if (error) {
      // End of stream and read errors count alike as closed. The loop then turns once more and
      // leaves through the check above.
      closed_by_peer_ = true;
      continue;
    }
    decoder_.Commit(n);
    bytes_received_ += n;
  }
}

wire::ErrorCode RawClient::WaitForDisconnect(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto message = Receive(std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()));
    if (!message) break;
    if (message->has_disconnect()) return message->disconnect().code();
  }
  return wire::ERROR_NONE;
}

bool RawClient::WaitForClose(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!closed_by_peer_ && std::chrono::steady_clock::now() < deadline) {
    // Messages are read and thrown away, since the end of the stream shows up only after the data
    // before it.
    Receive(std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()));
  }
  return closed_by_peer_;
}

void RawClient::Close() {
  std::error_code ignored;
  socket_.close(ignored);
}

}  // namespace rooms::testing
