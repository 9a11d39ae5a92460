#pragma once
// The real bluff-backend for a test, on a free loopback port, over a database the test names;
// restartable on the same database, and killable with any signal.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

namespace backend::testing {

const char* BackendBinary();

class BackendProcess {
 public:
  // Starts bluff-backend on `database` with `args` and waits for its "listening on" line.
  BackendProcess(std::string database, std::string log_path, std::vector<std::string> args = {});

  int port() const { return port_; }
  pid_t pid() const { return child_ ? child_->pid() : -1; }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Where its stderr (the log) goes.
  const std::string& log_path() const { return log_path_; }
  // Sends the signal and waits; the exit code (128 + signal when it died of it).
  int Signal(int signal_number);
  // Starts it again on the same database and arguments (after Signal).
  void Restart();

 private:
  void Start();

  std::string database_;
  std::string log_path_;
  std::vector<std::string> args_;
  std::unique_ptr<ChildProcess> child_;
  int port_ = 0;
};

// Runs `bluff-backend --database DATABASE admin ARGS...` to completion.
CommandResult RunAdmin(const std::string& database, std::vector<std::string> args);

}  // namespace backend::testing
