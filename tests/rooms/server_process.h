#pragma once
// Runs the real bluff-rooms binary on an ephemeral loopback port for a test.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rooms::testing {

class ServerProcess {
 public:
  // Starts bluff-rooms on loopback on a port it picks, plus `args`, and waits for its
  // "listening on" line.
  explicit ServerProcess(std::vector<std::string> args = {},
                         std::vector<std::string> environment = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  std::uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }
  bool running();
  // SIGTERM, then the exit status as from waitpid (-1 when it had to be killed).
  int Stop();

  // Everything the server has printed so far, its log included.
  std::string Output();
  // Waits until the output holds `text`; false when it does not within `limit`.
  bool WaitForOutput(const std::string& text,
                     std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits until `done` holds for the output; false when it does not within `limit`.
  bool WaitForOutput(const std::function<bool(const std::string&)>& done,
                     std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  // Collects the output until the server closes it; a pipe nobody read could stall the server.
  void ReadOutput();

  pid_t pid_ = -1;
  int output_fd_ = -1;
  std::uint16_t port_ = 0;
  std::thread reader_;
  std::mutex mutex_;  // guards the two fields below
  std::condition_variable output_changed_;
  std::string output_;
  bool output_ended_ = false;
};

// Runs bluff-rooms to completion with `args`; returns the exit code and fills `output` with
// what it printed on stdout and stderr. With `signal_after_ms` set, sends `signal_number` once
// that much time has passed.
int RunServerToExit(const std::vector<std::string>& args, std::string& output,
                    int signal_after_ms = -1, int signal_number = 0);

const char* ServerBinary();

struct Spawned {
  pid_t pid;
  int out_fd;  // the program's stdout and stderr
};
// Starts `binary` with `args` and the environment plus `extra_env`; throws when it cannot.
Spawned SpawnProgram(const std::string& binary, const std::vector<std::string>& args,
                     const std::vector<std::string>& extra_env);

}  // namespace rooms::testing
