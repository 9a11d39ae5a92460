/*
 * Runs the server binary as a child process and measures it from outside. The constructor forks,
 * pins and executes it, then reads the child's standard output through a pipe until a line gives
 * the port, so a constructed object is ready for connections. The process id kept from the fork
 * serves the readings from /proc and the destructor, which stops the child. The CPU helpers serve
 * both sides: the child before it executes the server, and the load generator's own threads.
 */
#include "load_server.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rooms::load {

// "4,5,8-11" gives 4, 5, 8, 9, 10, 11. Empty parts are skipped and duplicates kept. The
// CPU_SETSIZE bound matters to PinCurrentThread, whose set has no room for higher numbers.
std::vector<int> ParseCpuList(const std::string& text) {
  std::vector<int> cpus;
  std::stringstream list(text);
  std::string part;
  while (std::getline(list, part, ',')) {
    if (part.empty()) continue;
    const auto dash = part.find('-');
    const int first = std::stoi(part.substr(0, dash));
    const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
    if (first < 0 || last < first || last >= CPU_SETSIZE) {
      throw std::invalid_argument("bad CPU range '" + part + "'");
    }
    for (int cpu = first; cpu <= last; ++cpu) cpus.push_back(cpu);
  }
  return cpus;
}

void PinCurrentThread(const std::vector<int>& cpus) {
  if (cpus.empty()) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int cpu : cpus) CPU_SET(cpu, &set);
  // Process id 0 means the calling thread. The mask also survives execv, which is how the child
  // passes it on to the server.
  if (sched_setaffinity(0, sizeof set, &set) != 0) {
    throw std::runtime_error("cannot pin to the CPUs asked for");
  }
}

LoadServer::LoadServer(const std::string& binary, int threads, int max_clients,
                       const std::vector<int>& cpus, const std::vector<std::string>& extra_args) {
  // Every client connects in one burst, so all of them may wait for their hello at once; the
  // limits meant for hostile clients are opened wide, the protocol's own stay.
  std::vector<std::string> args = {binary,
                                   "--address",
                                   "127.0.0.1",
                                   "--port",
                                   "0",
                                   "--threads",
                                   std::to_string(threads),
                                   "--stats-interval",
                                   "0",
                                   "--log-level",
                                   "warn",
                                   "--max-clients",
                                   std::to_string(max_clients + 100),
                                   "--max-clients-per-address",
                                   std::to_string(max_clients + 100),
                                   "--max-unauthenticated-clients",
                                   std::to_string(max_clients),
                                   "--max-calls-per-second",
                                   "100000",
                                   "--max-send-queue-bytes",
                                   std::to_string(8 << 20),
                                   "--max-total-send-bytes",
                                   std::to_string(1 << 30),
                                   "--idle-timeout-ms",
                                   "120000",
                                   "--handshake-timeout-ms",
                                   "60000"};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // The child: pinned before it starts a thread, so every server thread stays on `cpus`.
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    try {
      PinCurrentThread(cpus);
    } catch (...) {
      // The exception must not leave the child, or a second copy of the benchmark would go on
      // running. _exit also skips the exit handlers and buffered output inherited from the parent.
      _exit(126);
    }
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only if execv failed. The parent learns of it by the pipe closing with no line on
    // it.
    _exit(127);
  }
  // The parent must drop its own write end, or a child that dies early would never show as end of
  // file.
  close(fds[1]);
  std::string line;
  // The line may come in pieces, so reading goes on to the newline, waiting at most 10 seconds for
  // each piece.
  while (line.find('\n') == std::string::npos) {
    pollfd fd{fds[0], POLLIN, 0};
    char buffer[256];
    ssize_t n = 0;
    if (poll(&fd, 1, 10000) <= 0 || (n = read(fds[0], buffer, sizeof buffer)) <= 0) {
      close(fds[0]);
      throw std::runtime_error("bluff-rooms (" + binary + ") did not report its port");
    }
    line.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  // The port is what follows the last colon: a line ending in ":41234" gives 41234, and stoi stops
  // at the newline.
  port_ = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
}

LoadServer::~LoadServer() {
  kill(pid_, SIGTERM);
  int status = 0;
  // Reaps the child and waits until it is gone, so a server started afterwards does not share the
  // CPUs with it.
  waitpid(pid_, &status, 0);
}

double LoadServer::CpuSeconds() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name may hold spaces; the fields counted here come after its ')'.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0;
  unsigned long long stime = 0;
  // Counting starts at 3, the field right after the name; 14 and 15 are user and system time in
  // clock ticks, for all threads together. At 100 ticks per second, 250 and 50 make 3.0 seconds.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double LoadServer::PeakRssMiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The kernel gives this peak in kB: 51200 becomes 50 MiB. With no such line the result is 0.
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

}  // namespace rooms::load
