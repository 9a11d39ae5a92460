#pragma once
// Programs run by the backend tests: a command run to completion with its output captured, and
// a long-running child whose stdout is a pipe and whose stderr goes to a file.

#include <sys/types.h>

#include <string>
#include <vector>

namespace backend::testing {

struct CommandResult {
  int exit_code = -1;  // -1: killed by a signal or not started
  std::string output;  // stdout and stderr together
};

// Runs argv[0] (a path, or a name looked up in PATH) to completion, in `folder` when given.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& folder = "");

class ChildProcess {
 public:
  // Starts argv; stdout can be read with ReadLine, stderr is appended to `stderr_path`.
  ChildProcess(const std::vector<std::string>& argv, const std::string& stderr_path);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line of stdout; empty when stdout closed or nothing came within timeout_ms.
  std::string ReadLine(int timeout_ms);
  // Sends the signal and waits; returns the exit code, or 128 + signal when it was killed.
  int Signal(int signal_number);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  std::string pending_;
};

}  // namespace backend::testing
