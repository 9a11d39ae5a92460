#pragma once
// One HTTP exchange with the backend as the client library sees it: what is sent (captured in
// full when the call is made, so later calls cannot change it), how it may be retried, and what
// came back.
#include <chrono>
#include <string>

namespace backend {

enum class Method { kGet, kPost, kPut };

// Retrying is only safe for a request the server can recognise as a repeat: a read, a write
// that sets a value, or a change whose body carries an idempotency key.
enum class Retry { kNever, kSafe };

struct Request {
  Method method = Method::kGet;
  std::string path;    // starts with '/', query included
  std::string body;    // JSON text; empty for a GET
  std::string ticket;  // the session ticket; empty for the login
  Retry retry = Retry::kSafe;
};

// Why a request has no usable answer. kTransport: no HTTP answer at all (refused, reset, timed
// out); kHttp: the server answered with an error status; kMalformed: a 2xx whose body is not what
// the call expects.
enum class ErrorKind { kNone, kTransport, kHttp, kMalformed };

struct Error {
  ErrorKind kind = ErrorKind::kNone;
  int status = 0;       // HTTP status for kHttp
  std::string code;     // the server's error code, or a transport reason ("timeout", ...)
  std::string message;  // readable; never holds the ticket

  explicit operator bool() const { return kind != ErrorKind::kNone; }
  // The service could not be reached or said it cannot serve now.
  bool ServiceUnavailable() const {
    return kind == ErrorKind::kTransport || status == 502 || status == 503 || status == 504;
  }
};

struct Response {
  int status = 0;
  std::string body;
  Error error;  // set when the exchange failed (after every attempt)
  int attempts = 0;
};

// Time-outs apply to each attempt; attempts of a kSafe request wait retry_delay, doubled each
// time, between them.
struct TransportSettings {
  std::chrono::milliseconds connect_timeout{2000};
  std::chrono::milliseconds read_timeout{5000};
  std::chrono::milliseconds write_timeout{5000};
  int max_attempts = 3;
  std::chrono::milliseconds retry_delay{100};
};

}  // namespace backend
