/*
 * Writes requests to a loopback socket unchanged and cuts the answers out of one buffer. Receive
 * and ReceiveHead wait in BufferHead for a whole head, with Read appending bytes as they arrive,
 * and remove only the answer they return. Whatever follows stays buffered, so pipelined answers
 * come out in the order they were sent.
 */
#include "raw_http_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace backend::testing {

HttpConnection::HttpConnection(int port) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // The destructor does not run when a constructor throws, so the socket is closed here.
    if (fd_ >= 0) close(fd_);
    throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
  }
  const int on = 1;
  // Without this a small request could wait for the acknowledgement of the one before.
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

HttpConnection::~HttpConnection() {
  close(fd_);
}

void HttpConnection::Send(const std::string& request) {
  std::size_t sent = 0;
  while (sent < request.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a broken connection
    // into an error instead of a SIGPIPE that ends the process.
    const auto n = send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("the service closed the connection");
    sent += static_cast<std::size_t>(n);
  }
}

int HttpConnection::Receive(std::string& body) {
  for (;;) {
    const auto end = BufferHead();
    const auto length_at = buffer_.find("Content-Length: ");
    // A match at or past `end` belongs to a body or a later answer, and no match is npos; both
    // give length 0.
    const std::size_t length = length_at < end ? std::stoul(buffer_.substr(length_at + 16)) : 0;
    if (buffer_.size() >= end + length) {
      // In "HTTP/1.1 200 OK" the status starts at index 9.
      const int status = std::stoi(buffer_.substr(9, 3));
      body = buffer_.substr(end, length);
      buffer_.erase(0, end + length);
      return status;
    }
    Read();
  }
}

// An answer to HEAD may name a Content-Length without sending the body, and Receive would wait for
// those bytes.
int HttpConnection::ReceiveHead(std::string& head) {
  const auto end = BufferHead();
  head = buffer_.substr(0, end);
  buffer_.erase(0, end);
  return std::stoi(head.substr(9, 3));
}

std::size_t HttpConnection::BufferHead() {
  for (;;) {
    const auto end = buffer_.find("\r\n\r\n");
    if (end != std::string::npos) return end + 4;
    Read();
  }
}

void HttpConnection::Read() {
  char chunk[16384];
  for (;;) {
    const auto n = recv(fd_, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("the service closed the connection");
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return;
  }
}

bool HttpConnection::Closed() {
  if (!buffer_.empty()) return false;
  pollfd wait{fd_, POLLIN, 0};
  if (poll(&wait, 1, 1000) == 0) return false;
  char byte;
  for (;;) {
    const auto n = recv(fd_, &byte, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    // The byte belongs to an answer, so it is kept for the next Receive.
    if (n > 0) buffer_.push_back(byte);
    return n <= 0;
  }
}

std::string Request(const std::string& method, const std::string& path, const std::string& body,
                    const std::string& ticket) {
  std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!ticket.empty()) request += "Authorization: Bearer " + ticket + "\r\n";
  request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\n\r\n" + body;
  return request;
}

}  // namespace backend::testing
