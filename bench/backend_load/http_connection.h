#pragma once
// One keep-alive HTTP/1.1 connection to a loopback port with as little client-side work as
// possible, so the figures are the server's: requests are written whole, answers read by
// Content-Length. Several requests may be sent before their answers are read (pipelining).

#include <string>

namespace bench {

class HttpConnection {
 public:
  explicit HttpConnection(int port);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  void Send(const std::string& request);
  // The next answer's status; its body in `body`. Throws when the connection ends.
  int Receive(std::string& body);

 private:
  int fd_ = -1;
  std::string buffer_;
};

// The bytes of one request with a JSON body (empty body: none).
std::string Request(const std::string& method, const std::string& path, const std::string& body,
                    const std::string& ticket = "");

}  // namespace bench
