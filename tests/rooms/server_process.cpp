#include "server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace rooms::testing {
namespace {

struct Spawned {
  pid_t pid;
  int out_fd;
};

Spawned Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra_env,
              bool merge_stderr) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  if (merge_stderr) posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);

  std::vector<std::string> argv_strings{ServerBinary()};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
  env_strings.insert(env_strings.end(), extra_env.begin(), extra_env.end());
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);

  pid_t pid = -1;
  const int rc = posix_spawn(&pid, ServerBinary(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (rc != 0) {
    close(pipe_fds[0]);
    throw std::runtime_error(std::string("cannot start ") + ServerBinary());
  }
  return {pid, pipe_fds[0]};
}

}  // namespace

const char* ServerBinary() {
  return BLUFF_ROOMS_BINARY;
}

ServerProcess::ServerProcess(std::vector<std::string> args, std::vector<std::string> environment) {
  std::vector<std::string> all{"--port", "0", "--stats-interval", "0", "--log-level", "warn"};
  all.insert(all.end(), args.begin(), args.end());
  const auto spawned = Spawn(all, environment, false);
  pid_ = spawned.pid;
  stdout_fd_ = spawned.out_fd;

  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd fd{stdout_fd_, POLLIN, 0};
    if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
      Stop();
      throw std::runtime_error("bluff-rooms did not report its port");
    }
    char buffer[256];
    const ssize_t n = read(stdout_fd_, buffer, sizeof buffer);
    if (n <= 0) {
      Stop();
      throw std::runtime_error("bluff-rooms exited before listening");
    }
    line.append(buffer, static_cast<std::size_t>(n));
  }
  const auto colon = line.rfind(':', line.find('\n'));
  port_ = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
}

ServerProcess::~ServerProcess() {
  Stop();
}

bool ServerProcess::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  return waitpid(pid_, &status, WNOHANG) == 0;
}

int ServerProcess::Stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
  if (stdout_fd_ >= 0) close(stdout_fd_);
  stdout_fd_ = -1;
  return status;
}

int RunServerToExit(const std::vector<std::string>& args, std::string& output, int signal_after_ms,
                    int signal_number) {
  const auto spawned = Spawn(args, {}, true);
  const auto signal_at =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(signal_after_ms);
  bool signalled = signal_after_ms < 0;
  char buffer[4096];
  for (;;) {
    if (!signalled && std::chrono::steady_clock::now() >= signal_at) {
      kill(spawned.pid, signal_number);
      signalled = true;
    }
    pollfd fd{spawned.out_fd, POLLIN, 0};
    if (poll(&fd, 1, 10) == 0) continue;
    const ssize_t n = read(spawned.out_fd, buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(spawned.out_fd);
  int status = 0;
  waitpid(spawned.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace rooms::testing
