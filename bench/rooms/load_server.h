#pragma once
// The bluff-rooms under test, a child process of rooms_load, optionally pinned to CPUs; its
// CPU time and peak resident memory are read from /proc.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rooms::load {

// "0-3", "4,5,8-11": the CPUs named; empty for none. Throws std::invalid_argument.
std::vector<int> ParseCpuList(const std::string& text);
// Pins the calling thread (and the threads it starts later) to `cpus`; nothing when empty.
void PinCurrentThread(const std::vector<int>& cpus);

class LoadServer {
 public:
  // `extra_args` go after the server's own (a node's directory flags, say).
  LoadServer(const std::string& binary, int threads, int max_clients, const std::vector<int>& cpus,
             const std::vector<std::string>& extra_args = {});
  ~LoadServer();
  LoadServer(const LoadServer&) = delete;
  LoadServer& operator=(const LoadServer&) = delete;

  std::uint16_t port() const { return port_; }
  // User and system time used so far, in seconds.
  double CpuSeconds() const;
  double PeakRssMiB() const;

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace rooms::load
