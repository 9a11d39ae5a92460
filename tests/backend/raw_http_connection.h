#pragma once
// One keep-alive HTTP/1.1 connection to a loopback port with as little client-side work as
// possible (the benchmarks' figures are the server's) and the bytes under the caller's control
// (the tests send heads no HTTP library would): requests are written whole, answers read by
// Content-Length. Several requests may be sent before their answers are read (pipelining).

#include <string>

namespace backend::testing {

class HttpConnection {
 public:
  explicit HttpConnection(int port);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  void Send(const std::string& request);
  // The next answer's status; its body in `body`. Throws when the connection ends.
  int Receive(std::string& body);
  // The next answer's status when it comes without a body (the answer to a HEAD); its status
  // line and headers in `head`.
  int ReceiveHead(std::string& head);
  // Whether the service closes the connection within a second, once what it sent before was
  // read.
  bool Closed();

 private:
  // Reads until a whole head is buffered; returns where it ends (past its blank line).
  std::size_t BufferHead();
  // Appends what one read brings; throws when the connection has ended.
  void Read();

  int fd_ = -1;
  std::string buffer_;
};

// The bytes of one request with a JSON body (empty body: none).
std::string Request(const std::string& method, const std::string& path, const std::string& body,
                    const std::string& ticket = "");

}  // namespace backend::testing
