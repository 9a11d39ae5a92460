#pragma once
// A real redis-server for a test: loopback, a free port, a fresh temporary folder, nothing
// saved to disk. Stopped and its folder removed at the end.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "rooms/directory/redis_client.h"

namespace rooms::testing {

class RedisProcess {
 public:
  // The redis-server on PATH; empty when there is none.
  static std::string FindBinary();

  RedisProcess();  // throws when it does not answer within seconds
  ~RedisProcess();
  RedisProcess(const RedisProcess&) = delete;
  RedisProcess& operator=(const RedisProcess&) = delete;

  std::uint16_t port() const { return port_; }
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
  // A client for looking into the directory.
  directory::RedisPool& pool() { return *pool_; }
  void Stop();
  // Starts it again on the same port, empty (nothing was saved).
  void Restart();

 private:
  bool Answers();
  bool StartOn(std::uint16_t port);

  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int output_fd_ = -1;
  std::uint16_t port_ = 0;
  std::unique_ptr<directory::RedisPool> pool_;
};

}  // namespace rooms::testing
