#pragma once
// Runs the real bluff-rooms binary on an ephemeral loopback port for a test.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rooms::testing {

class ServerProcess {
 public:
  // Starts bluff-rooms with --port 0 plus `args` and waits for its "listening on" line.
  explicit ServerProcess(std::vector<std::string> args = {},
                         std::vector<std::string> environment = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  std::uint16_t port() const { return port_; }
  bool running();
  // SIGTERM, then the exit status as from waitpid (-1 when it had to be killed).
  int Stop();

 private:
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  std::uint16_t port_ = 0;
};

// Runs bluff-rooms to completion with `args`; returns the exit code and fills `output` with
// what it printed on stdout and stderr. With `signal_after_ms` set, sends `signal_number` once
// that much time has passed.
int RunServerToExit(const std::vector<std::string>& args, std::string& output,
                    int signal_after_ms = -1, int signal_number = 0);

const char* ServerBinary();

}  // namespace rooms::testing
