#pragma once
// bluff-backend's HTTP/1.1 front on cpp-httplib: a pool of `threads` workers (each serves one
// connection at a time, keep-alive included), a body size limit, and every answer from Router.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "backend/server/router.h"

namespace httplib {
class Server;
}

namespace backend::server {

struct HttpConfig {
  std::string address = "127.0.0.1";
  int port = 8088;  // 0: the kernel picks one
  std::size_t threads = 32;
  std::size_t max_body_bytes = 65536;
  int read_timeout_seconds = 5;
  // Short, since an idle keep-alive connection holds a worker.
  int keep_alive_seconds = 2;
};

class HttpServer {
 public:
  HttpServer(HttpConfig config, Router& router);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the address; throws when it cannot. Returns the port bound.
  int Bind();
  // Serves until Stop(); returns once every request in progress has been answered.
  void Serve();
  // From any thread: no new connections; requests in progress finish.
  void Stop();

 private:
  HttpConfig config_;
  Router& router_;
  std::unique_ptr<httplib::Server> server_;
};

}  // namespace backend::server
