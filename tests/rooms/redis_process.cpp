/*
 * Runs a redis-server child process for as long as the object lives. The constructor makes a
 * temporary folder and tries up to three ports; StartOn spawns the program and sends PING until it
 * answers. Restart goes through Stop and then StartOn with the port kept in port_. Stop works from
 * pid_ and output_fd_ and resets both to -1, so calling it again does nothing.
 */
#include "redis_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "rooms/server/lobby.h"
#include "server_process.h"
#include "support/loopback.h"

namespace rooms::testing {

std::string RedisProcess::FindBinary() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const auto candidate = std::filesystem::path(folder) / "redis-server";
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

RedisProcess::RedisProcess() {
  // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
  // that ends in them.
  std::string pattern = (std::filesystem::temp_directory_path() / "bluff-redis-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for redis-server");
  folder_ = pattern;
  // The port is free when taken; another process could take it first, so a few tries.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (StartOn(testsupport::UnusedLoopbackPort())) return;
  }
  // A constructor that throws runs no destructor, so the folder and the log in it are still there
  // for the message to point to.
  throw std::runtime_error("redis-server did not start; see " + folder_.string());
}

void RedisProcess::Restart() {
  Stop();
  if (!StartOn(port_)) throw std::runtime_error("redis-server did not start again");
}

bool RedisProcess::StartOn(std::uint16_t port) {
  port_ = port;
  const auto spawned =
      SpawnProgram(FindBinary(),
                   {"--port", std::to_string(port_), "--bind", testsupport::kLoopbackHost, "--save",
                    "", "--appendonly", "no", "--dir", folder_.string(), "--logfile",
                    (folder_ / "redis.log").string(), "--daemonize", "no"},
                   {});
  pid_ = spawned.pid;
  output_fd_ = spawned.out_fd;
  // Each start builds a new pool, so a reference taken from pool() before Restart must not be used
  // after it.
  pool_ = std::make_unique<directory::RedisPool>(directory::RedisAddress{"127.0.0.1", port_},
                                                 std::chrono::milliseconds(500));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Answers() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {  // it exited: the port was taken
      // waitpid has already reaped the child. With pid_ at -1, Stop skips the signal and the wait
      // and only closes the pipe.
      pid_ = -1;
      break;
    }
  }
  if (pid_ > 0 && Answers()) return true;
  Stop();
  return false;
}

RedisProcess::~RedisProcess() {
  Stop();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool RedisProcess::Answers() {
  try {
    return pool_->Command({"PING"}).text == "PONG";
  } catch (const server::DirectoryUnavailable&) {
    return false;
  }
}

void RedisProcess::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  if (output_fd_ >= 0) close(output_fd_);
  output_fd_ = -1;
}

}  // namespace rooms::testing
