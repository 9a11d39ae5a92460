#pragma once
// HTTP/1.1 on the wire, without any HTTP library: requests read out of a connection's bytes (the
// request line, the few headers the service looks at, the body by Content-Length, the target
// split into its decoded path and query) and answers written out. What cannot be a request the
// service would answer is an HttpParseError with the status to answer and a message that names
// the fault.

#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace backend::server {

struct RequestHead {
  std::string method;
  std::string target;  // as sent: the path, then "?" and the query when there is one
  std::string authorization;
  std::size_t head_bytes = 0;  // the request line and headers, through the blank line
  std::size_t content_length = 0;
  bool keep_alive = true;  // HTTP/1.1 without "Connection: close", or 1.0 with keep-alive
  bool expect_continue = false;
};

class HttpParseError : public std::runtime_error {
 public:
  HttpParseError(int status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// The head at the start of `bytes`; nothing while its blank line has not arrived yet. Throws
// HttpParseError for a head that is malformed, asks for what the service does not do (a
// chunked body), or grows past `max_head_bytes`.
std::optional<RequestHead> ParseRequestHead(std::string_view bytes, std::size_t max_head_bytes);

// "%41b+c" -> "Ab+c", or "Ab c" with plus_is_space (in a query). A "%" not followed by two
// hexadecimal digits stays as it is.
std::string DecodeUrl(std::string_view text, bool plus_is_space);

// "/a%20b?key=x&key=y&flag" -> path "/a b", parameters key=x, key=y and flag="".
void SplitTarget(std::string_view target, std::string& path,
                 std::multimap<std::string, std::string>& params);

// Appends the answer: status line, Content-Type, Content-Length, Connection (close when not
// `keep_alive`), Retry-After when `retry_after_seconds` > 0, then the body.
void AppendResponse(std::string& out, int status, std::string_view body, bool keep_alive,
                    int retry_after_seconds = 0);

// The 100 Continue interim answer, for a client that waits for it before sending its body.
inline constexpr std::string_view kContinueResponse = "HTTP/1.1 100 Continue\r\n\r\n";

}  // namespace backend::server
