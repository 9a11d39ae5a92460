/*
 * Runs an HTTP server on a thread of its own, records each GET, POST or PUT, and then forwards,
 * delays or refuses it as the current mode says. SetMode() is called from the test while handlers
 * run on server threads, so the mode and the record are shared under mutex_. The constructor
 * returns only when the server is running, so base_url() can be used at once.
 */
#include "http_proxy.h"

#include <httplib.h>

#include <stdexcept>

namespace backendtest {

HttpProxy::HttpProxy(std::string upstream)
    : upstream_(std::move(upstream)), server_(std::make_unique<httplib::Server>()) {
  auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    {
      std::lock_guard lock(mutex_);
      seen_.push_back({request.method, request.target, request.body});
    }
    // Raised after the request is recorded, so whoever sees the new count also finds the request
    // in seen().
    ++count_;
    std::chrono::milliseconds delay;
    {
      std::lock_guard lock(mutex_);
      delay = delay_;
    }
    const Mode mode = TakeMode();
    // With no upstream the answer is 503 in every mode.
    if (mode == Mode::kUnavailable || upstream_.empty()) {
      response.status = 503;
      response.set_content(R"({"error":{"code":"unavailable","message":"proxy"}})",
                           "application/json");
      return;
    }
    if (mode == Mode::kSilent) {
      std::this_thread::sleep_for(delay);
      response.status = 504;
      return;
    }
    httplib::Client upstream(upstream_);
    httplib::Headers headers;
    // Only the ticket is passed on; httplib writes the other headers for its own connection.
    for (const auto& [name, value] : request.headers)
      if (name == "Authorization") headers.emplace(name, value);
    httplib::Result result =
        request.method == "GET" ? upstream.Get(request.target, headers)
        : request.method == "POST"
            ? upstream.Post(request.target, headers, request.body, "application/json")
            : upstream.Put(request.target, headers, request.body, "application/json");
    // Sleeps after forwarding, so the backend has already acted when the client gives up.
    if (mode == Mode::kForwardLate) std::this_thread::sleep_for(delay);
    if (!result) {
      response.status = 502;
      return;
    }
    response.status = result->status;
    response.set_content(result->body, "application/json");
  };
  server_->Get(".*", handle);
  server_->Post(".*", handle);
  server_->Put(".*", handle);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the proxy cannot listen on loopback");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpProxy::~HttpProxy() {
  // Must come before join(): the thread ends only when the server stops listening.
  server_->stop();
  thread_.join();
}

void HttpProxy::SetMode(Mode mode, int times, std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  mode_ = mode;
  times_ = times;
  delay_ = delay;
}

HttpProxy::Mode HttpProxy::TakeMode() {
  std::lock_guard lock(mutex_);
  const Mode mode = mode_;
  // With times at 2, the second request lowers it to 0 and still gets the old mode, copied above;
  // the third is forwarded. A negative count never runs out.
  if (times_ > 0 && --times_ == 0) mode_ = Mode::kForward;
  return mode;
}

std::vector<SeenRequest> HttpProxy::seen() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

}  // namespace backendtest
