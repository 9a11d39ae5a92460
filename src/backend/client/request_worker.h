#pragma once
// The thread that talks HTTP to the backend. Requests run one at a time in the order they were
// queued (so two changes of one balance reach the server in the order the game made them), each
// attempt bounded by the time-outs; a failed attempt of a request marked Retry::kSafe is tried
// again after a growing delay, with the very same body (and so the same idempotency key).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "backend/client/completions.h"
#include "backend/client/request.h"

namespace httplib {
class Client;
}

namespace backend {

// A base address split for the HTTP library: "http://host:port" and an optional path prefix.
struct BaseUrl {
  std::string origin;  // scheme://host[:port]
  std::string prefix;  // "" or "/something", without a trailing '/'
};
// Nothing when the text is not an http:// or https:// address.
std::optional<BaseUrl> ParseBaseUrl(const std::string& text);

class RequestWorker {
 public:
  static constexpr std::size_t kMaxQueued = 1024;

  RequestWorker(BaseUrl base, TransportSettings settings, std::shared_ptr<Completions> out);
  // Abandons what is still queued, cuts the request in flight short and joins the thread.
  ~RequestWorker();
  RequestWorker(const RequestWorker&) = delete;
  RequestWorker& operator=(const RequestWorker&) = delete;

  // False when the queue is full; the request is then not sent.
  bool Enqueue(std::uint64_t id, Request request);

 private:
  struct Job {
    std::uint64_t id;
    Request request;
  };
  void Run();
  Response Execute(httplib::Client& http, const Request& request);
  // Waits `delay` unless the worker is stopping; false when it is.
  bool Pause(std::chrono::milliseconds delay);

  const BaseUrl base_;
  const TransportSettings settings_;
  std::shared_ptr<Completions> out_;
  std::mutex mutex_;  // guards the fields below
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  httplib::Client* in_flight_ = nullptr;  // the worker's client, for the destructor to stop
  std::thread thread_;
};

}  // namespace backend
