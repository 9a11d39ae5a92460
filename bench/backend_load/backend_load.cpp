// backend_load: starts bluff-backend with one service thread pinned to one core, on SQLite and
// on PostgreSQL (a server this program starts, as the tests do), and prints for each: guest
// logins per second (new accounts, then returning ones, one at a time and pipelined),
// player-data writes per second, and the p50 and p99 latency of logins paced at half the rate
// measured one at a time, and at half the pipelined rate. Only 127.0.0.1 is contacted.

#include <sched.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "backend/api/routes.h"
#include "backend_process.h"
#include "postgres_server.h"
#include "process_cpu.h"
#include "raw_http_connection.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace backend;

// Requests kept in flight on one connection by the pipelined phase.
constexpr int kPipelineDepth = 16;

struct Figures {
  double per_second = 0;
  double server_cpu_us = 0;  // the service's CPU time (all its threads) per request
  double server_sys_us = 0;  // the part of it spent in the kernel (sockets, file writes)
  double p50_ms = 0;
  double p99_ms = 0;
  long failures = 0;
};

double Percentile(std::vector<double>& samples, double fraction) {
  if (samples.empty()) return 0;
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), samples.begin() + static_cast<long>(at), samples.end());
  return samples[at];
}

// Runs `make_request(i)` for `seconds` on one connection, `depth` requests in flight: 1 sends
// each once the last is answered; more keeps that many pipelined, so the service never waits
// for the client and the figure is what one service thread does when it is always busy. With
// `rate` > 0 (depth 1) each request waits for its scheduled time and its latency counts from
// then, so a late answer also shows in the next ones' figures (no coordinated omission).
Figures Drive(const testing::BackendProcess& service, double seconds, double rate,
              const std::function<std::string(long)>& make_request, int depth = 1) {
  testing::HttpConnection connection(service.port());
  const auto cpu_before = bench::ProcessCpuTime(service.pid());
  std::vector<double> latencies;
  std::vector<Clock::time_point> due_times;  // of the requests sent, by number
  Figures figures;
  std::string body;
  const auto start = Clock::now();
  const auto end =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  long sent = 0, received = 0;
  const auto send_next = [&](Clock::time_point now) {
    auto due = now;
    if (rate > 0) {
      due = start + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(static_cast<double>(sent) / rate));
      if (due > now) std::this_thread::sleep_until(due);
    }
    due_times.push_back(due);
    connection.Send(make_request(sent++));
  };
  for (int i = 0; i < depth; ++i) send_next(Clock::now());
  while (received < sent) {
    if (connection.Receive(body) != 200) ++figures.failures;
    const auto now = Clock::now();
    latencies.push_back(std::chrono::duration<double, std::milli>(
                            now - due_times[static_cast<std::size_t>(received)])
                            .count());
    ++received;
    if (now < end) send_next(now);
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  figures.per_second = static_cast<double>(received) / elapsed;
  const auto cpu_after = bench::ProcessCpuTime(service.pid());
  const double per_request = 1e6 / static_cast<double>(std::max(received, 1L));
  figures.server_sys_us = (cpu_after.system - cpu_before.system) * per_request;
  figures.server_cpu_us = (cpu_after.user - cpu_before.user) * per_request + figures.server_sys_us;
  figures.p50_ms = Percentile(latencies, 0.50);
  figures.p99_ms = Percentile(latencies, 0.99);
  return figures;
}

// Every thread of the service on one core, this program on another.
void Pin(pid_t server, int server_core, int client_core) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(server_core, &set);
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(server) + "/task")) {
    sched_setaffinity(std::stoi(task.path().filename().string()), sizeof set, &set);
  }
  CPU_ZERO(&set);
  CPU_SET(client_core, &set);
  sched_setaffinity(0, sizeof set, &set);
}

void Print(const char* engine, const char* what, const Figures& f) {
  const auto failed = f.failures ? "  (" + std::to_string(f.failures) + " failed)" : std::string();
  std::printf(
      "%-10s %-32s %7.0f /s  p50 %6.3f ms  p99 %6.3f ms  service cpu %5.0f us/req "
      "(kernel %4.0f, %6.0f /s per core)%s\n",
      engine, what, f.per_second, f.p50_ms, f.p99_ms, f.server_cpu_us, f.server_sys_us,
      f.server_cpu_us > 0 ? 1e6 / f.server_cpu_us : 0.0, failed.c_str());
  std::fflush(stdout);
}

std::string LoginBody(const std::string& id) {
  return nlohmann::json{{"custom_id", id}}.dump();
}

void RunEngine(const char* engine, const std::string& database, const std::string& folder,
               double seconds, int server_core, int client_core) {
  testing::BackendProcess service(database, folder + "/" + engine + ".log",
                                  {"--threads", "1", "--max-requests-per-ticket", "0",
                                   "--max-requests-per-address", "0", "--log-level", "warn"});
  Pin(service.pid(), server_core, client_core);
  const std::string login_path(api::kGuestLoginPath);
  const auto prefix = std::string(engine) + "-" + std::to_string(getpid()) + "-";

  // The floor: a call that asks the database only "SELECT 1".
  const auto health = Drive(service, seconds, 0, [&](long) {
    return testing::Request("GET", std::string(api::kHealthPath), "");
  });
  Print(engine, "GET /healthz (HTTP floor)", health);

  long accounts = 0;
  const auto new_logins = Drive(service, seconds, 0, [&](long i) {
    accounts = i + 1;
    return testing::Request("POST", login_path, LoginBody(prefix + std::to_string(i)));
  });
  Print(engine, "guest login, new account", new_logins);
  const auto returning = Drive(service, seconds, 0, [&](long i) {
    return testing::Request("POST", login_path, LoginBody(prefix + std::to_string(i % accounts)));
  });
  Print(engine, "guest login, returning", returning);
  char label[64];
  std::snprintf(label, sizeof label, "guest login, returning, %d piped", kPipelineDepth);
  const auto piped = Drive(
      service, seconds, 0,
      [&](long i) {
        return testing::Request("POST", login_path,
                                LoginBody(prefix + std::to_string(i % accounts)));
      },
      kPipelineDepth);
  Print(engine, label, piped);

  // One player writing its data, as the game's write jobs do.
  // Its own connection, closed before the next phase: one service thread serves one
  // connection at a time.
  const auto login = [&] {
    testing::HttpConnection setup(service.port());
    setup.Send(testing::Request("POST", login_path, LoginBody(prefix + "writer")));
    std::string body;
    setup.Receive(body);
    return nlohmann::json::parse(body);
  }();
  const std::string ticket = login["session_ticket"];
  const auto data_path = std::string(api::kPlayersPrefix) +
                         login["account"]["player_id"].get<std::string>() +
                         std::string(api::kPlayerDataSuffix);
  const auto writes = Drive(service, seconds, 0, [&](long i) {
    const auto data = nlohmann::json{
        {"data", {{"playerXP", std::to_string(i)}, {"gamesPlayed", std::to_string(i / 3)}}}};
    return testing::Request("PUT", data_path, data.dump(), ticket);
  });
  Print(engine, "player-data write (2 keys)", writes);

  const double half = std::max(1.0, returning.per_second / 2);
  const auto paced = Drive(service, seconds, half, [&](long i) {
    return testing::Request("POST", login_path, LoginBody(prefix + std::to_string(i % accounts)));
  });
  std::snprintf(label, sizeof label, "login paced at %.0f/s (half)", half);
  Print(engine, label, paced);
  // Half of what the service does with requests in flight, as many clients at once give it.
  const double half_piped = std::max(1.0, piped.per_second / 2);
  const auto paced_piped = Drive(
      service, seconds, half_piped,
      [&](long i) {
        return testing::Request("POST", login_path,
                                LoginBody(prefix + std::to_string(i % accounts)));
      },
      kPipelineDepth);
  std::snprintf(label, sizeof label, "login paced at %.0f/s (half piped)", half_piped);
  Print(engine, label, paced_piped);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 5;
  std::string engines = "both";
  int server_core = 0;
  int client_core = 1;
  CLI::App app{"backend_load: guest logins and player-data writes against bluff-backend"};
  app.option_defaults()->always_capture_default();
  app.add_option("--seconds", seconds, "Length of each phase")->check(CLI::Range(0.5, 120.0));
  app.add_option("--engine", engines, "sqlite, postgresql or both")
      ->check(CLI::IsMember({"sqlite", "postgresql", "both"}));
  app.add_option("--server-core", server_core, "CPU of the service's threads");
  app.add_option("--client-core", client_core, "CPU of this program");
  CLI11_PARSE(app, argc, argv);
  signal(SIGPIPE, SIG_IGN);

  char folder[] = "/tmp/bluff-backend-load.XXXXXX";
  if (!mkdtemp(folder)) return 1;
  std::printf("bluff-backend, 1 service thread on core %d, one request at a time, %.1f s each\n",
              server_core, seconds);
  int status = 0;
  try {
    if (engines != "postgresql") {
      RunEngine("sqlite", std::string(folder) + "/load.sqlite3", folder, seconds, server_core,
                client_core);
    }
    if (engines != "sqlite") {
      if (auto* postgres = testing::PostgresServer::Shared()) {
        RunEngine("postgresql", postgres->NewDatabase(), folder, seconds, server_core, client_core);
      } else {
        std::printf("postgresql skipped: %s\n", testing::PostgresServer::SkipReason().c_str());
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "backend_load: %s\n", error.what());
    status = 1;
  }
  std::filesystem::remove_all(folder);
  return status;
}
