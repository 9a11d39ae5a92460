#pragma once
// An HTTP proxy on a free loopback port that stands between the game and the real bluff-backend
// and misbehaves on purpose: it counts and records what reaches it, forwards, and can answer
// late (after the client gave up), answer 503, or say nothing for a while.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace backendtest {

struct SeenRequest {
  std::string method;
  std::string path;
  std::string body;
};

class HttpProxy {
 public:
  enum class Mode {
    kForward,      // pass through
    kForwardLate,  // pass through, but answer only after `delay` (the client timed out)
    kUnavailable,  // 503 without forwarding
    kSilent,       // hold the request for `delay`, forward nothing, then 504
  };

  // `upstream`: "http://127.0.0.1:PORT", or "" for a proxy with nothing behind it.
  explicit HttpProxy(std::string upstream);
  ~HttpProxy();
  HttpProxy(const HttpProxy&) = delete;
  HttpProxy& operator=(const HttpProxy&) = delete;

  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // `times` requests get `mode` (negative: every one from now on), then forwarding again.
  void SetMode(Mode mode, int times = -1, std::chrono::milliseconds delay = {});
  int count() const { return count_.load(); }
  std::vector<SeenRequest> seen() const;

 private:
  Mode TakeMode();

  std::string upstream_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> count_{0};
  mutable std::mutex mutex_;  // guards the fields below
  Mode mode_ = Mode::kForward;
  int times_ = -1;
  std::chrono::milliseconds delay_{};
  std::vector<SeenRequest> seen_;
};

}  // namespace backendtest
