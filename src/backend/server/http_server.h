#pragma once
// bluff-backend's HTTP/1.1 front: a pool of `threads` workers, each serving one connection at a
// time (keep-alive included) with blocking reads and writes, a body size limit, and every answer
// from Router. A worker serves every whole request a read brought (pipelined requests are
// answered in order) and sends their answers in one write.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend/server/router.h"

namespace backend::server {

struct HttpConfig {
  std::string address = "127.0.0.1";
  int port = 8088;  // 0: the kernel picks one
  std::size_t threads = 32;
  std::size_t max_body_bytes = 65536;
  int read_timeout_seconds = 5;
  // Short, since an idle keep-alive connection holds a worker.
  int keep_alive_seconds = 2;
  std::size_t max_head_bytes = 16384;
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
  void Work();
  void ServeConnection(int socket);
  // Whether the request at the front of `in` was answered into `out`; false while it is not
  // all there. Throws HttpParseError for one that cannot be answered but by an error.
  bool AnswerNext(std::string& in, std::size_t& offset, std::string& out, bool& keep_alive,
                  bool& continued, const std::string& remote_address);

  HttpConfig config_;
  Router& router_;
  int listener_ = -1;
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  std::condition_variable accepted_;
  std::deque<int> waiting_;  // accepted, not yet taken by a worker
  std::set<int> serving_;    // taken by a worker; shut down by Stop
  std::vector<std::thread> workers_;
};

}  // namespace backend::server
