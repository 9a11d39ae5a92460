// rooms_load: starts a bluff-rooms on loopback with one server thread, fills it with four-client
// rooms whose players send calls to the others at a fixed total rate, and prints the delivered
// calls per second, the p50 and p99 delivery latency and the server's peak resident memory.
// Every phase is bounded in clients and in time, and only 127.0.0.1 is ever contacted.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "rooms/client/client.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr int kPlayersPerRoom = 4;
constexpr int kMaxClients = 10000;
constexpr auto kPhaseDeadline = std::chrono::seconds(120);  // setup included

// The server under test, a child process of this program.
class ServerChild {
 public:
  explicit ServerChild(int threads) {
    // Every client connects in one burst, so all of them may wait for their hello at once.
    std::vector<std::string> args = {BLUFF_ROOMS_BINARY,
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
                                     std::to_string(kMaxClients + 100),
                                     "--max-clients-per-address",
                                     std::to_string(kMaxClients + 100),
                                     "--max-unauthenticated-clients",
                                     std::to_string(kMaxClients),
                                     "--max-calls-per-second",
                                     "100000",
                                     "--max-send-queue-bytes",
                                     std::to_string(8 << 20),
                                     "--idle-timeout-ms",
                                     "120000",
                                     "--handshake-timeout-ms",
                                     "60000"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int rc = posix_spawn(&pid_, BLUFF_ROOMS_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) throw std::runtime_error("cannot start bluff-rooms");
    std::string line;
    while (line.find('\n') == std::string::npos) {
      pollfd fd{fds[0], POLLIN, 0};
      char buffer[256];
      ssize_t n = 0;
      if (poll(&fd, 1, 10000) <= 0 || (n = read(fds[0], buffer, sizeof buffer)) <= 0) {
        close(fds[0]);
        throw std::runtime_error("bluff-rooms did not report its port");
      }
      line.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    port_ = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
  }

  ~ServerChild() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }

  std::uint16_t port() const { return port_; }

  double PeakRssMiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
  }

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

struct Shared {
  Clock::time_point start = Clock::now();
  std::atomic<bool> measuring{false};
  std::atomic<bool> sending{true};
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> sent{0};
  std::atomic<std::uint64_t> delivered_total{0};

  std::int32_t NowMicros() const {
    return static_cast<std::int32_t>(
        std::chrono::duration_cast<microseconds>(Clock::now() - start).count());
  }
};

// One driver thread owns some rooms: it services their clients and sends their calls.
class Driver : public rooms::Listener {
 public:
  Driver(Shared& shared, double calls_per_second) : shared_(shared), rate_(calls_per_second) {}

  std::vector<std::unique_ptr<rooms::Client>> clients;
  std::vector<std::uint32_t> latencies_us;
  std::vector<std::uint32_t> received_at_ms;  // for --verbose: latency per second of the window
  std::uint64_t delivered_in_window = 0;

  void OnCall(const rooms::RemoteCall& call) override {
    shared_.delivered_total.fetch_add(1, std::memory_order_relaxed);
    if (!shared_.measuring.load(std::memory_order_relaxed)) return;
    ++delivered_in_window;
    const std::int32_t sent_at = std::get<std::int32_t>(call.args[0]);
    const std::int32_t now = shared_.NowMicros();
    latencies_us.push_back(static_cast<std::uint32_t>(std::max(0, now - sent_at)));
    received_at_ms.push_back(static_cast<std::uint32_t>(now / 1000));
  }

  void Run() {
    const auto begin = Clock::now();
    std::uint64_t sent = 0;
    std::size_t next = 0;
    while (!shared_.stop.load(std::memory_order_relaxed)) {
      for (auto& client : clients) client->Service();
      if (shared_.sending.load(std::memory_order_relaxed)) {
        const double elapsed = duration<double>(Clock::now() - begin).count();
        const auto due = static_cast<std::uint64_t>(elapsed * rate_);
        // Catch up at most a short burst so a stall does not turn into a flood.
        for (int burst = 0; sent < due && burst < 2000; ++burst, ++sent) {
          auto& client = *clients[next];
          next = (next + 1) % clients.size();
          client.Call("Load", rooms::Target::kOthers, {shared_.NowMicros()});
        }
        if (sent < due) sent = due;
        sent_total_ = sent;
      }
      std::this_thread::sleep_for(microseconds(100));
    }
  }

  std::uint64_t sent_total() const { return sent_total_; }

 private:
  Shared& shared_;
  double rate_;
  std::atomic<std::uint64_t> sent_total_{0};
};

template <class Pred>
bool ServiceUntil(std::vector<std::unique_ptr<rooms::Client>>& clients, Pred done,
                  Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    for (auto& c : clients) c->Service();
    if (done()) return true;
    std::this_thread::sleep_for(milliseconds(1));
  }
  return false;
}

struct PhaseResult {
  int clients = 0;
  double delivered_per_second = 0;
  double p50_ms = 0;
  double p99_ms = 0;
  double peak_rss_mib = 0;
  std::uint64_t sent = 0;
  std::uint64_t delivered = 0;
};

PhaseResult RunPhase(int client_count, double seconds, double delivered_rate, int network_threads,
                     int drivers, int server_threads, bool verbose) {
  const auto deadline = Clock::now() + kPhaseDeadline;
  ServerChild server(server_threads);
  Shared shared;
  std::vector<std::shared_ptr<rooms::NetworkThread>> networks;
  for (int i = 0; i < network_threads; ++i)
    networks.push_back(std::make_shared<rooms::NetworkThread>());

  const int room_count = client_count / kPlayersPerRoom;
  const double calls_per_second = delivered_rate / (kPlayersPerRoom - 1);
  std::vector<std::unique_ptr<Driver>> driver_list;
  for (int d = 0; d < drivers; ++d) {
    driver_list.push_back(std::make_unique<Driver>(shared, calls_per_second / drivers));
  }

  // Connect in batches so the listen backlog is never overrun.
  std::vector<std::unique_ptr<rooms::Client>> all;
  for (int i = 0; i < room_count * kPlayersPerRoom; ++i) {
    rooms::ClientSettings settings;
    settings.host = "127.0.0.1";
    settings.port = server.port();
    settings.version_tag = "rooms_load";
    settings.nick_name = "p" + std::to_string(i % kPlayersPerRoom);
    settings.connect_timeout = std::chrono::seconds(30);
    settings.server_timeout = std::chrono::seconds(60);
    settings.ping_interval = std::chrono::seconds(5);
    auto client = std::make_unique<rooms::Client>(settings, networks[i % network_threads]);
    client->SetListener(driver_list[(i / kPlayersPerRoom) % drivers].get());
    all.push_back(std::move(client));
  }
  constexpr std::size_t kBatch = 500;
  for (std::size_t first = 0; first < all.size(); first += kBatch) {
    const std::size_t last = std::min(all.size(), first + kBatch);
    for (std::size_t i = first; i < last; ++i) all[i]->Connect();
    const bool ok = ServiceUntil(
        all,
        [&] {
          for (std::size_t i = first; i < last; ++i) {
            if (all[i]->state() != rooms::Client::State::kInLobby) return false;
          }
          return true;
        },
        deadline);
    if (!ok) throw std::runtime_error("clients could not connect");
  }
  // The first player of each room creates it, the other three join it by name.
  for (int r = 0; r < room_count; ++r) {
    rooms::RoomOptions options;
    options.max_players = kPlayersPerRoom;
    all[r * kPlayersPerRoom]->CreateRoom("load-" + std::to_string(r), options);
  }
  if (!ServiceUntil(
          all,
          [&] {
            for (int r = 0; r < room_count; ++r) {
              if (!all[r * kPlayersPerRoom]->InRoom()) return false;
            }
            return true;
          },
          deadline)) {
    throw std::runtime_error("rooms could not be created");
  }
  for (int r = 0; r < room_count; ++r) {
    for (int k = 1; k < kPlayersPerRoom; ++k)
      all[r * kPlayersPerRoom + k]->JoinRoom("load-" + std::to_string(r));
  }
  if (!ServiceUntil(
          all,
          [&] {
            for (auto& c : all) {
              if (c->player_count() != kPlayersPerRoom) return false;
            }
            return true;
          },
          deadline)) {
    throw std::runtime_error("rooms could not be filled");
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    driver_list[(i / kPlayersPerRoom) % drivers]->clients.push_back(std::move(all[i]));
  }
  all.clear();

  std::vector<std::thread> threads;
  for (auto& driver : driver_list) threads.emplace_back([&driver] { driver->Run(); });
  std::this_thread::sleep_for(std::chrono::seconds(1));  // warm-up
  const auto window_start = Clock::now();
  shared.measuring = true;
  std::this_thread::sleep_for(duration<double>(seconds));
  shared.measuring = false;
  const double window = duration<double>(Clock::now() - window_start).count();
  shared.sending = false;
  // Let whatever is in flight arrive; what has not after the drain time counts as undelivered.
  std::uint64_t sent = 0;
  for (auto& driver : driver_list) sent += driver->sent_total();
  const auto drain_deadline = Clock::now() + std::chrono::seconds(3);
  while (shared.delivered_total.load() < sent * (kPlayersPerRoom - 1) &&
         Clock::now() < drain_deadline) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  shared.stop = true;
  for (auto& t : threads) t.join();

  PhaseResult result;
  result.clients = room_count * kPlayersPerRoom;
  std::vector<std::uint32_t> latencies;
  std::uint64_t delivered_in_window = 0;
  for (auto& driver : driver_list) {
    latencies.insert(latencies.end(), driver->latencies_us.begin(), driver->latencies_us.end());
    delivered_in_window += driver->delivered_in_window;
  }
  result.delivered_per_second = delivered_in_window / window;
  if (verbose) {
    // p50 per second of the window, to see whether latency is steady or comes in bursts.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> samples;  // (second, latency)
    for (auto& driver : driver_list) {
      for (std::size_t i = 0; i < driver->latencies_us.size(); ++i) {
        samples.emplace_back(driver->received_at_ms[i] / 1000, driver->latencies_us[i]);
      }
    }
    std::sort(samples.begin(), samples.end());
    for (std::size_t i = 0; i < samples.size();) {
      std::size_t j = i;
      while (j < samples.size() && samples[j].first == samples[i].first) ++j;
      std::vector<std::uint32_t> second;
      for (std::size_t k = i; k < j; ++k) second.push_back(samples[k].second);
      std::nth_element(second.begin(), second.begin() + second.size() / 2, second.end());
      std::printf("   second %u: %zu deliveries, p50 %.3f ms\n", samples[i].first, j - i,
                  second[second.size() / 2] / 1000.0);
      i = j;
    }
  }
  if (!latencies.empty()) {
    const auto percentile = [&](double p) {
      auto nth = latencies.begin() + static_cast<std::ptrdiff_t>(p * (latencies.size() - 1));
      std::nth_element(latencies.begin(), nth, latencies.end());
      return *nth / 1000.0;
    };
    result.p50_ms = percentile(0.50);
    result.p99_ms = percentile(0.99);
  }
  result.peak_rss_mib = server.PeakRssMiB();
  result.sent = sent;
  result.delivered = shared.delivered_total.load();
  for (auto& driver : driver_list) driver->clients.clear();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> client_counts = {1000, 10000};
  double seconds = 5;
  double rate = 240000;
  int network_threads = 4;
  int drivers = 4;
  int server_threads = 1;
  bool verbose = false;
  CLI::App app{"rooms_load: four-client rooms exchanging calls through a local bluff-rooms"};
  app.add_option("--clients", client_counts, "Client counts, one phase each (at most 10000)")
      ->check(CLI::Range(kPlayersPerRoom, kMaxClients));
  app.add_option("--seconds", seconds, "Measured seconds per phase")->check(CLI::Range(0.5, 60.0));
  app.add_option("--rate", rate, "Deliveries per second offered in all (3 per call)")
      ->check(CLI::Range(100.0, 5e6));
  app.add_option("--network-threads", network_threads, "Client network threads")
      ->check(CLI::Range(1, 64));
  app.add_option("--drivers", drivers, "Threads that service clients and send calls")
      ->check(CLI::Range(1, 64));
  app.add_option("--server-threads", server_threads,
                 "Server io_context threads (the target is for 1)")
      ->check(CLI::Range(1, 64));
  app.add_flag("--verbose", verbose, "Also print the p50 latency of every second");
  CLI11_PARSE(app, argc, argv);

  // Two descriptors per client on this machine; ask for the hard limit.
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  std::printf(
      "rooms_load: %d server thread(s), %d-client rooms, calls to the others, %.0f "
      "deliveries/s offered\n",
      server_threads, kPlayersPerRoom, rate);
  std::printf("%8s %14s %10s %10s %14s %12s\n", "clients", "delivered/s", "p50 ms", "p99 ms",
              "server RSS MiB", "undelivered");
  int status = 0;
  for (int count : client_counts) {
    try {
      const auto r =
          RunPhase(count, seconds, rate, network_threads, drivers, server_threads, verbose);
      const std::uint64_t expected = r.sent * (kPlayersPerRoom - 1);
      std::printf(
          "%8d %14.0f %10.3f %10.3f %14.1f %12llu\n", r.clients, r.delivered_per_second, r.p50_ms,
          r.p99_ms, r.peak_rss_mib,
          static_cast<unsigned long long>(expected > r.delivered ? expected - r.delivered : 0));
      std::fflush(stdout);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "rooms_load: %d clients: %s\n", count, error.what());
      status = 1;
    }
  }
  return status;
}
