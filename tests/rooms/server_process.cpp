/*
 * Starts child processes with stdout and stderr joined in one pipe, and manages a server for tests
 * on top of that. ServerProcess has a thread that moves the pipe's contents into output_, while
 * the constructor and WaitForOutput wait on output_changed_ for the text they need. mutex_ guards
 * output_ and output_ended_. Stop ends the process first, then joins the reader, then closes the
 * pipe. RunServerToExit does without the thread and reads until the server closes its output.
 */
#include "server_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "support/loopback.h"

extern char** environ;

namespace rooms::testing {

// The caller owns what is returned: it has to wait for the pid and close the descriptor. `binary`
// must be a path, since posix_spawn does not search PATH.
Spawned SpawnProgram(const std::string& binary, const std::vector<std::string>& args,
                     const std::vector<std::string>& extra_env) {
  int pipe_fds[2];
  // Close-on-exec keeps other children from inheriting the write end, which would hold the pipe
  // open after this child exits. The dup2 copies made below do not carry the flag.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);

  std::vector<std::string> argv_strings{binary};
  // All strings are in place before pointers to them are taken, because growing the vector
  // afterwards could move them.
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
  const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up its write end, so that reading reaches the end once the child is gone.
  close(pipe_fds[1]);
  if (rc != 0) {
    close(pipe_fds[0]);
    throw std::runtime_error("cannot start " + binary);
  }
  return {pid, pipe_fds[0]};
}

namespace {
Spawned Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra_env) {
  return SpawnProgram(ServerBinary(), args, extra_env);
}
}  // namespace

const char* ServerBinary() {
  return BLUFF_ROOMS_BINARY;
}

ServerProcess::ServerProcess(std::vector<std::string> args, std::vector<std::string> environment) {
  std::vector<std::string> all = testsupport::LoopbackServerArgs();
  // Quiet by default; a test that reads the stats line or the info log asks for it.
  for (const auto& [flag, value] : {std::pair{"--stats-interval", "0"}, {"--log-level", "warn"}}) {
    // A default is added only when the caller has not given that flag as an argument of its own.
    if (std::find(args.begin(), args.end(), flag) == args.end()) {
      all.emplace_back(flag);
      all.emplace_back(value);
    }
  }
  all.insert(all.end(), args.begin(), args.end());
  const auto spawned = Spawn(all, environment);
  pid_ = spawned.pid;
  output_fd_ = spawned.out_fd;
  // Started only after output_fd_ is set, since the thread reads from it at once.
  reader_ = std::thread([this] { ReadOutput(); });

  // The first thing the server prints once bound: "listening on ADDRESS:PORT".
  const std::string prefix = "listening on ";
  std::string line;
  {
    std::unique_lock lock(mutex_);
    output_changed_.wait_for(lock, std::chrono::seconds(10), [&] {
      const auto at = output_.find(prefix);
      const auto end = at == std::string::npos ? at : output_.find('\n', at);
      if (end != std::string::npos) line = output_.substr(at, end - at);
      return !line.empty() || output_ended_;
    });
    if (line.empty()) {
      const std::string output = output_;
      // Stop joins the reader, which needs this mutex to finish, so holding the lock here would
      // block both for good.
      lock.unlock();
      Stop();
      throw std::runtime_error("bluff-rooms did not report its port; it printed: " + output);
    }
  }
  port_ = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
}

ServerProcess::~ServerProcess() {
  Stop();
}

void ServerProcess::ReadOutput() {
  char buffer[4096];
  for (;;) {
    // Reads without the lock, so other threads can look at the output while this one waits for
    // more.
    const ssize_t n = read(output_fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    std::lock_guard lock(mutex_);
    if (n <= 0) {
      output_ended_ = true;
      output_changed_.notify_all();
      return;
    }
    output_.append(buffer, static_cast<std::size_t>(n));
    output_changed_.notify_all();
  }
}

std::string ServerProcess::Output() {
  std::lock_guard lock(mutex_);
  return output_;
}

bool ServerProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return output_changed_.wait_for(lock, limit, [&] {
    // The end of the output also stops the wait, since the text can no longer come. The search is
    // repeated afterwards to tell the two apart.
    return output_.find(text) != std::string::npos || output_ended_;
  }) && output_.find(text) != std::string::npos;
}

bool ServerProcess::WaitForOutput(const std::function<bool(const std::string&)>& done,
                                  std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // `done` runs with mutex_ held, so it must not call Output(), which takes the same lock.
  return output_changed_.wait_for(lock, limit, [&] { return done(output_) || output_ended_; }) &&
         done(output_);
}

bool ServerProcess::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  return waitpid(pid_, &status, WNOHANG) == 0;
}

// Returns the raw wait status, which is 0 for a normal exit with code 0. It is -1 when there is no
// process to stop or when it had to be killed after ten seconds.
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
  // The server has exited, so its end of the pipe is closed and the reader sees the end.
  if (reader_.joinable()) reader_.join();
  if (output_fd_ >= 0) close(output_fd_);
  output_fd_ = -1;
  return status;
}

int RunServerToExit(const std::vector<std::string>& args, std::string& output, int signal_after_ms,
                    int signal_number) {
  const auto spawned = Spawn(args, {});
  const auto signal_at =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(signal_after_ms);
  // A negative delay means that no signal is sent, and the server has to end by itself.
  bool signalled = signal_after_ms < 0;
  char buffer[4096];
  for (;;) {
    if (!signalled && std::chrono::steady_clock::now() >= signal_at) {
      kill(spawned.pid, signal_number);
      signalled = true;
    }
    pollfd fd{spawned.out_fd, POLLIN, 0};
    // The short timeout brings the loop back to the signal check even when the server prints
    // nothing.
    if (poll(&fd, 1, 10) == 0) continue;
    const ssize_t n = read(spawned.out_fd, buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(spawned.out_fd);
  int status = 0;
  waitpid(spawned.pid, &status, 0);
  // Gives the exit code itself, unlike Stop, and -1 when a signal ended the process.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace rooms::testing
