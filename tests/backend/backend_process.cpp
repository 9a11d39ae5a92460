/*
 * Runs the service binary as a child process and learns its port from the first line it prints.
 * Construction and Restart share Start, which throws with the log's text when that line is not the
 * expected one. After Signal the object holds no child until Restart.
 */
#include "backend_process.h"

#include <signal.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace backend::testing {

const char* BackendBinary() {
  return BLUFF_BACKEND_BINARY;
}

BackendProcess::BackendProcess(std::string database, std::string log_path,
                               std::vector<std::string> args)
    : database_(std::move(database)), log_path_(std::move(log_path)), args_(std::move(args)) {
  Start();
}

void BackendProcess::Start() {
  // Port 0 lets the system choose a free port, so several services can run side by side.
  std::vector<std::string> argv = {BackendBinary(), "--address", "127.0.0.1", "--port", "0",
                                   "--database",    database_};
  // Quiet and small unless the test says otherwise.
  for (const auto& [flag, value] : {std::pair{"--stats-interval", "0"}, {"--threads", "4"}}) {
    // A default is added only when the caller has not given that flag, so it is not passed twice.
    if (std::find(args_.begin(), args_.end(), flag) == args_.end()) {
      argv.insert(argv.end(), {flag, value});
    }
  }
  argv.insert(argv.end(), args_.begin(), args_.end());
  child_ = std::make_unique<ChildProcess>(argv, log_path_);
  const std::string line = child_->ReadLine(20000);
  const std::string prefix = "listening on ";
  if (line.rfind(prefix, 0) != 0) {
    child_.reset();
    std::ifstream log(log_path_);
    std::stringstream text;
    text << log.rdbuf();
    throw std::runtime_error("bluff-backend did not start; its log: " + text.str());
  }
  // The port follows the last colon: a line ending in ":40123" gives 40123.
  port_ = std::stoi(line.substr(line.rfind(':') + 1));
}

int BackendProcess::Signal(int signal_number) {
  // Without a child there is nothing to signal, and the result is -1.
  const int code = child_ ? child_->Signal(signal_number) : -1;
  child_.reset();
  return code;
}

void BackendProcess::Restart() {
  // SIGKILL leaves the service no chance of an orderly shutdown. Start asks for port 0 again, so
  // the port may differ afterwards.
  if (child_) Signal(SIGKILL);
  Start();
}

CommandResult RunAdmin(const std::string& database, std::vector<std::string> args) {
  std::vector<std::string> argv = {BackendBinary(), "--database", database, "admin"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv);
}

}  // namespace backend::testing
