/*
 * Spawns programs with their output on a pipe, and turns their wait status into a single exit
 * code. RunCommand drains the pipe to its end before it waits, since a child with much output
 * would otherwise block on a full pipe and never exit. ChildProcess keeps the pid and the pipe's
 * read end between calls, so that lines can be read while the child runs. Its destructor kills and
 * reaps a child that Signal has not already ended.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace backend::testing {

namespace {

// The pointers lead into the caller's strings, which must outlive the spawn call unchanged. The
// closing null marks the end of argv.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Starts argv with stdout (and stderr, when err_fd < 0) on a new pipe; returns the read end.
pid_t Start(std::vector<std::string> argv, int err_fd, int& read_fd,
            const std::string& folder = "") {
  int fds[2];
  // Close-on-exec keeps both pipe ends out of other children, where a stray write end would hold
  // back end-of-file. The copies made by dup2 lack the flag, so this child keeps its output.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_fd >= 0 ? err_fd : fds[1], STDERR_FILENO);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  auto args = Pointers(argv);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or reading would never reach end-of-file after the child
  // exits.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  read_fd = fds[0];
  return pid;
}

int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by SIGKILL (9) gives 137, as in a shell.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& folder) {
  CommandResult result;
  int fd = -1;
  const pid_t pid = Start(argv, -1, fd, folder);
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exit_code = ExitCode(status);
  return result;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& stderr_path) {
  const int err_fd = open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (err_fd < 0) throw std::runtime_error("cannot open " + stderr_path);
  try {
    pid_ = Start(argv, err_fd, stdout_fd_);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the log descriptor is closed here.
    close(err_fd);
    throw;
  }
  close(err_fd);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) Signal(SIGKILL);
  if (stdout_fd_ >= 0) close(stdout_fd_);
}

std::string ChildProcess::ReadLine(int timeout_ms) {
  for (;;) {
    // One read may bring several lines: after "a\nb\nc" the next two calls return "a" and "b"
    // without polling, and "c" waits for its newline.
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      auto line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    pollfd ready{stdout_fd_, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0) return {};
    char buffer[1024];
    const ssize_t n = read(stdout_fd_, buffer, sizeof buffer);
    if (n <= 0) return {};
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

int ChildProcess::Signal(int signal_number) {
  // pid_ is -1 once the child is reaped, so a later call cannot signal an unrelated process that
  // was given the same pid.
  if (pid_ <= 0) return -1;
  kill(pid_, signal_number);
  int status = 0;
  // A child that ignores the signal for 20 s is killed, and the call says so with -1.
  for (int waited_ms = 0; waitpid(pid_, &status, WNOHANG) == 0; waited_ms += 10) {
    if (waited_ms >= 20000) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      pid_ = -1;
      return -1;
    }
    usleep(10000);
  }
  pid_ = -1;
  return ExitCode(status);
}

}  // namespace backend::testing
