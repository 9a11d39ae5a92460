#pragma once
// The real bluff-backend on SQLite in a temporary folder, on a free loopback port, with a
// misbehaving proxy in front of it; and a wait in real time for answers that come over the
// network.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "backend_process.h"
#include "http_proxy.h"
#include "test_client.h"

namespace backendtest {

class LiveBackend {
 public:
  explicit LiveBackend(std::vector<std::string> args = {}) {
    char folder[] = "/tmp/bluff-backend-client-test.XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("no temporary folder");
    folder_ = folder;
    process_ = std::make_unique<backend::testing::BackendProcess>(
        folder_ + "/backend.sqlite3", folder_ + "/backend.log", std::move(args));
    proxy_ = std::make_unique<HttpProxy>(process_->base_url());
  }
  ~LiveBackend() {
    proxy_.reset();
    process_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  backend::testing::BackendProcess& process() { return *process_; }
  HttpProxy& proxy() { return *proxy_; }
  // Straight to the service, past the proxy: what the server really holds.
  backend::testing::TestClient direct() const {
    return backend::testing::TestClient(process_->port());
  }
  std::string database() const { return folder_ + "/backend.sqlite3"; }

 private:
  std::string folder_;
  std::unique_ptr<backend::testing::BackendProcess> process_;
  std::unique_ptr<HttpProxy> proxy_;
};

// Calls `step` (a frame, or Service()) until `done` holds or `limit` of real time has passed.
inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    step();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Calls `step` for `span` of real time (to see that nothing arrives).
inline void PumpFor(const std::function<void()>& step, std::chrono::milliseconds span) {
  PumpUntil(
      step, [] { return false; }, span);
}

}  // namespace backendtest
