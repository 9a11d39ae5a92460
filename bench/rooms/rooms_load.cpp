// rooms_load: starts a bluff-rooms on loopback (optionally pinned to CPUs), fills it with
// four-client rooms whose players send calls to the others on an open-loop schedule, and
// prints per point: deliveries per second, latency percentiles measured from each call's due
// time, the receipts missing or out of their sender's order, the server's CPU use and its
// peak resident memory. Every run is bounded in clients and in time, and only 127.0.0.1 is
// ever contacted.

#include <sys/resource.h>

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "load_generator.h"
#include "load_server.h"

namespace {

using namespace rooms::load;

constexpr int kMaxClients = 10000;

// The rate is in deliveries, not calls, and the threads are the total over all nodes.
struct Point {
  int clients = 0;
  double rate = 0;
  int threads = 1;
};

// "1000:240000,10000:300000": clients and deliveries per second.
std::vector<std::pair<int, double>> ParsePoints(const std::string& text) {
  // A trailing comma is accepted, but an empty part between two commas has no colon and is
  // refused. Empty text gives no points.
  std::vector<std::pair<int, double>> points;
  std::size_t at = 0;
  while (at < text.size()) {
    auto end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(at, end - at);
    const auto colon = part.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("a point is CLIENTS:RATE");
    const int clients = std::stoi(part.substr(0, colon));
    const double rate = std::stod(part.substr(colon + 1));
    // Fewer clients than one room would leave nobody to send, and the lower bound on the rate
    // keeps the interval between calls finite.
    if (clients < kPlayersPerRoom || clients > kMaxClients || rate < 100 || rate > 5e6) {
      throw std::invalid_argument("point '" + part + "' is out of range");
    }
    points.emplace_back(clients, rate);
    at = end + 1;
  }
  return points;
}

double Percentile(std::vector<std::uint32_t>& values, double p) {
  if (values.empty()) return 0;
  auto nth =
      values.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), nth, values.end());
  return *nth / 1000.0;
}

// The column widths must match those of the row printed in RunPoint.
void PrintHeader() {
  std::printf("%8s %10s %7s %12s %9s %9s %9s %9s %8s %9s %9s %9s\n", "clients", "offered/s",
              "threads", "delivered/s", "p50 ms", "p99 ms", "p99.9 ms", "max ms", "srv CPU",
              "peak MiB", "missing", "disorder");
}

// One server, or `nodes` nodes over the directory sharing the point's threads between them.
struct Servers {
  // If a later server fails to start, those already in the list are destroyed with it and so
  // stopped.
  Servers(const Point& point, const std::string& binary, const std::vector<int>& cpus, int nodes,
          const std::string& directory) {
    for (int i = 0; i < nodes; ++i) {
      std::vector<std::string> node_args;
      if (nodes > 1) {
        node_args = {"--directory",      directory,
                     "--node-id",        "load-node-" + std::to_string(i),
                     "--public-address", "127.0.0.1:0"};
      }
      // The division is exact, as main refuses thread counts that leave a remainder: 8 threads on
      // 2 nodes are 4 each. Every node is given the full client count as its limit, though it
      // hosts only its share of the rooms.
      list.push_back(std::make_unique<LoadServer>(binary, point.threads / nodes, point.clients,
                                                  cpus, node_args));
    }
  }
  // The order is that of the nodes, which the generator relies on to place room r on node r % N.
  std::vector<std::uint16_t> Ports() const {
    std::vector<std::uint16_t> ports;
    for (const auto& server : list) ports.push_back(server->port());
    return ports;
  }
  double CpuSeconds() const {
    double sum = 0;
    for (const auto& server : list) sum += server->CpuSeconds();
    return sum;
  }
  // Each process reaches its peak at its own moment, so with several nodes the sum is an upper
  // bound on what they held at once.
  double PeakRssMiB() const {
    double sum = 0;
    for (const auto& server : list) sum += server->PeakRssMiB();
    return sum;
  }
  std::vector<std::unique_ptr<LoadServer>> list;
};

// Starts fresh servers for each point and stops them on return, so memory peaks and rooms do not
// carry over. Returns 0 only if every expected receipt came, in order and without extras.
int RunPoint(const Point& point, const std::string& binary, const std::vector<int>& server_cpus,
             const std::vector<int>& client_cpus, int client_threads, double seconds, int nodes,
             const std::string& directory) {
  Servers server(point, binary, server_cpus, nodes, directory);
  LoadPlan plan;
  plan.ports = server.Ports();
  plan.clients = point.clients;
  plan.deliveries_per_second = point.rate;
  plan.seconds = seconds;
  plan.threads = client_threads;
  plan.cpus = client_cpus;
  double cpu_start = 0;
  double cpu_end = 0;
  // The hooks run on this thread, inside RunLoad, so plain variables are enough. They bracket the
  // measured window, leaving seating, warm-up and drain out of the CPU figure.
  auto result = RunLoad(
      plan, {[&] { cpu_start = server.CpuSeconds(); }, [&] { cpu_end = server.CpuSeconds(); }});
  // Repeated receipts can push received above expected, and the unsigned difference would then
  // wrap to a huge number.
  const std::uint64_t missing =
      result.expected > result.received ? result.expected - result.received : 0;
  const double p50 = Percentile(result.latencies_us, 0.50);
  const double p99 = Percentile(result.latencies_us, 0.99);
  const double p999 = Percentile(result.latencies_us, 0.999);
  const double max = Percentile(result.latencies_us, 1.0);
  // Deliveries and CPU time are both divided by the window's length: 1200000 receipts in 5 seconds
  // print as 240000, and 6 CPU seconds in the same time as 1.20, or 1.2 cores busy.
  std::printf("%8d %10.0f %7d %12.0f %9.3f %9.3f %9.3f %9.3f %8.2f %9.1f %9llu %9llu\n",
              point.clients, point.rate, point.threads,
              static_cast<double>(result.in_window) / seconds, p50, p99, p999, max,
              (cpu_end - cpu_start) / seconds, server.PeakRssMiB(),
              static_cast<unsigned long long>(missing),
              static_cast<unsigned long long>(result.out_of_order));
  // More than one call in a hundred left late, for instance over 4000 of 400000. It is only a
  // note: the exit status does not change.
  if (result.late_sends > result.sent / 100) {
    std::printf("   (the generator sent %llu of %llu calls over 1 ms late: it is the bottleneck)\n",
                static_cast<unsigned long long>(result.late_sends),
                static_cast<unsigned long long>(result.sent));
  }
  // Standard output to a file or pipe is buffered in blocks; flushing shows each row as soon as
  // its point is done.
  std::fflush(stdout);
  return missing == 0 && result.out_of_order == 0 && result.received == result.expected ? 0 : 1;
}

}  // namespace

// Exits with 2 for options refused by the checks here, 1 if a point failed or lost or disordered
// receipts, and 0 otherwise. All checks come before the first server starts.
int main(int argc, char** argv) {
  std::string binary = BLUFF_ROOMS_BINARY;
  std::string points_text = "1000:240000";
  std::vector<int> server_threads = {1};
  std::string server_cpus_text;
  std::string client_cpus_text;
  int client_threads = 4;
  double seconds = 5;
  int nodes = 1;
  std::string directory;
  CLI::App app{"rooms_load: four-client rooms exchanging calls through a local bluff-rooms"};
  app.add_option("--server", binary, "The bluff-rooms binary to measure");
  app.add_option("--points", points_text,
                 "CLIENTS:DELIVERIES_PER_SECOND, comma-separated (at most 10000 clients)");
  app.add_option("--server-threads", server_threads,
                 "Server thread counts; every point runs with each")
      ->delimiter(',')
      ->check(CLI::Range(1, 64));
  app.add_option("--server-cpus", server_cpus_text, "CPUs the server is pinned to, e.g. 0-3");
  app.add_option("--client-cpus", client_cpus_text, "CPUs the clients are pinned to, e.g. 4-11");
  app.add_option("--client-threads", client_threads, "Threads driving the clients")
      ->check(CLI::Range(1, 64));
  app.add_option("--seconds", seconds, "Measured seconds per point")->check(CLI::Range(0.5, 60.0));
  app.add_option("--nodes", nodes,
                 "Nodes over a room directory sharing the server threads (room r on node r % N)")
      ->check(CLI::Range(1, 16));
  app.add_option("--directory", directory,
                 "redis://127.0.0.1:PORT of a running redis-server, for --nodes above 1");
  CLI11_PARSE(app, argc, argv);

  std::vector<std::pair<int, double>> points;
  std::vector<int> server_cpus;
  std::vector<int> client_cpus;
  try {
    points = ParsePoints(points_text);
    server_cpus = ParseCpuList(server_cpus_text);
    client_cpus = ParseCpuList(client_cpus_text);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rooms_load: %s\n", error.what());
    return 2;
  }
  // Compares the start of the text, so only a loopback address gets through. A single node needs
  // no directory, and the option is then ignored.
  if (nodes > 1 && directory.rfind("redis://127.0.0.1:", 0) != 0) {
    std::fprintf(stderr, "rooms_load: --nodes %d needs --directory redis://127.0.0.1:PORT\n",
                 nodes);
    return 2;
  }
  for (int threads : server_threads) {
    // Four threads over three nodes, for example, would lose one in the division made by Servers.
    if (threads % nodes != 0) {
      std::fprintf(stderr, "rooms_load: %d server threads do not share out over %d nodes\n",
                   threads, nodes);
      return 2;
    }
  }
  // The nodes sign their redirect tickets with it; this run's own, made here.
  if (nodes > 1)
    setenv("BLUFF_ROOMS_TICKET_SECRET",
           ("rooms-load-" + std::to_string(getpid()) + "-secret").c_str(), 1);
  // One descriptor per client here and one in the server; ask for the hard limit.
  rlimit limit{};
  // Done before any fork, since the servers inherit the limit. A failure is not fatal here: too
  // low a limit shows later as a failed point.
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  std::printf("rooms_load: %s, 4-client rooms, calls to the others, %.1f s per point, %d node(s)\n",
              binary.c_str(), seconds, nodes);
  PrintHeader();
  int status = 0;
  for (const auto& [clients, rate] : points) {
    // Two points with thread counts 1 and 4 make four runs, grouped by point.
    for (int threads : server_threads) {
      try {
        // Or-ing keeps an earlier failure while the remaining points still run; an exception
        // likewise fails only its own run.
        status |= RunPoint({clients, rate, threads}, binary, server_cpus, client_cpus,
                           client_threads, seconds, nodes, directory);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "rooms_load: %d clients at %.0f/s, %d threads: %s\n", clients, rate,
                     threads, error.what());
        status = 1;
      }
    }
  }
  return status;
}
