/*
 * Runs a crowd of bot clients against one or more rooms servers and turns the outcome into a text
 * or JSON report. RunOnline parses the addresses, starts the clients and polls them, steering them
 * only through the flags of a shared RunControl, whose ledger collects what they report. Once the
 * clients are joined, their figures are folded into an OnlineSummary. The two formatters read that
 * summary and the options and change neither.
 */
#include "online_run.h"

#include <unistd.h>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "bot_client.h"
#include "engine/services/environment.h"
#include "engine/services/resources.h"
#include "resource_usage.h"

namespace bluff::sim {
namespace {

using Clock = std::chrono::steady_clock;

// Ctrl-C ends a run the way its end of time does: every client stops, the report follows.
std::atomic<bool> interrupted{false};
// A signal handler may do very little, so it only sets the flag; the polling loop in RunOnline
// acts on it within about 100 ms.
void OnInterrupt(int) {
  interrupted = true;
}

// Empty when no assets root is found; the clients are then configured without a texts file.
std::optional<std::filesystem::path> FindTexts() {
  const auto assets = engine::Resources::FindRoot(engine::ProcessEnvironment(),
                                                  engine::Resources::DefaultStartDirs());
  if (!assets) return std::nullopt;
  return *assets / "l10n" / "texts.csv";
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

OnlineSummary RunOnline(const OnlineOptions& options) {
  OnlineSummary summary;
  summary.clients = options.clients();
  // The clients' log goes to stderr: stdout is the report's.
  spdlog::set_default_logger(spdlog::stderr_color_mt("bluff-sim"));
  spdlog::set_level(spdlog::level::from_str(options.logLevel));
  std::vector<online::OnlineSettings> addresses;
  std::stringstream list(options.rooms);
  // "a:1,b:2" gives two entries. An empty option gives none, which the check after the loop
  // reports.
  for (std::string entry; std::getline(list, entry, ',');) {
    const auto address = online::ParseRoomsAddress(entry);
    // One bad entry ends the run before a client starts, and the error makes the summary's ok()
    // false.
    if (!address) {
      summary.clientErrors.push_back("'" + entry + "' is not a rooms address (host:port)");
      return summary;
    }
    addresses.push_back(*address);
  }
  if (addresses.empty()) {
    summary.clientErrors.push_back("no rooms address given (host:port)");
    return summary;
  }
  // Each client's data folder (prefs, device id) under one folder of the run, removed after it.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("bluff-sim-online-" + std::to_string(static_cast<long long>(::getpid())));
  const auto texts = FindTexts();
  // Division rounded up, so the last clients get a thread too: 120 clients at 50 per thread give
  // (120 + 49) / 50 = 3 threads.
  std::vector<std::shared_ptr<rooms::NetworkThread>> network(static_cast<size_t>(
      (summary.clients + options.clientsPerNetworkThread - 1) / options.clientsPerNetworkThread));
  for (auto& thread : network) thread = std::make_shared<rooms::NetworkThread>();

  // Taken after the network threads are made and before the first client, so the growth per client
  // leaves out what was resident by then.
  if (const auto memory = ReadMemoryStatus()) summary.baseRssKiB = memory->rssKiB;
  const double cpuAtStart = ProcessCpuSeconds();
  const auto start = Clock::now();
  auto previous = std::signal(SIGINT, OnInterrupt);
  // Declared before the clients, which are handed it by reference, so it is destroyed after them
  // on every way out.
  RunControl control;
  std::vector<std::unique_ptr<BotClient>> clients;
  for (int i = 0; i < summary.clients; ++i) {
    BotConfig config;
    config.index = i;
    config.dataDir = folder / ("client-" + std::to_string(i));
    config.texts = texts;
    // Round robin: with two addresses, clients 0, 2 and 4 get the first, and 1 and 3 the second.
    config.rooms = addresses[static_cast<size_t>(i) % addresses.size()];
    // Consecutive clients share a thread: at 50 per thread, clients 0 to 49 get thread 0 and
    // client 50 gets thread 1.
    config.rooms.network = network[static_cast<size_t>(i / options.clientsPerNetworkThread)];
    config.rooms.checkDigests = options.wireDigests;
    // 4 clients over 2 s start at 0, 0.5, 1 and 1.5 s.
    config.startDelay = options.startSpread * i / std::max(1, summary.clients);
    clients.push_back(std::make_unique<BotClient>(options, std::move(config), control));
  }

  auto nextProgress = Clock::now() + std::chrono::seconds(10);
  // The loop ends only when every client says it is done. The time limits and Ctrl-C merely ask
  // for that by setting flags, which are not cleared again.
  for (;;) {
    const bool allDone =
        std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->done(); });
    if (allDone) break;
    const double elapsed = Since(start);
    if (interrupted) control.stopNow = true;
    // With a duration of 600 s and a grace of 180 s, new matches end at 600 s and everything is
    // told to stop at 780 s. Without a duration neither limit applies, and the clients finish by
    // their own match count.
    if (options.duration && elapsed >= *options.duration) control.noNewMatches = true;
    if (options.duration && elapsed >= *options.duration + options.grace) control.stopNow = true;
    if (Clock::now() >= nextProgress) {
      // The ledger counts a match neither finished nor diverged as interrupted, which in the
      // middle of a run means under way.
      const MatchLedger::Totals books = control.ledger.Summary();
      std::fprintf(stderr, "bluff-sim: %.0f s: %d matches finished, %d under way, %d desyncs\n",
                   elapsed, books.matchesFinished, books.matchesInterrupted, books.desyncs);
      // Stepped from the planned time rather than from now, so polling delays don't add up.
      nextProgress += std::chrono::seconds(10);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Joined before the figures are read below, so no client thread is still changing them. The wall
  // time taken next includes this wind-down.
  for (auto& client : clients) client->Join();
  summary.wallSeconds = Since(start);
  // Puts back the handler that was in force before the run.
  std::signal(SIGINT, previous);
  // CPU seconds over wall seconds: 12 CPU seconds in a 6 s run are 2 cores. The tiny floor keeps
  // the division defined if no time has passed.
  summary.processCpuCores =
      (ProcessCpuSeconds() - cpuAtStart) / std::max(1e-9, summary.wallSeconds);
  if (const auto memory = ReadMemoryStatus()) summary.peakRssKiB = memory->peakKiB;
  summary.books = control.ledger.Summary();

  double cpu = 0;
  for (const auto& client : clients) {
    const BotFigures& f = client->figures();
    // Measured over the whole run's wall time, not the client's own lifetime, so a client that
    // came in late or ended early shows a lower share.
    const double cores = f.cpuSeconds / std::max(1e-9, summary.wallSeconds);
    cpu += cores;
    summary.cpuCoresPerClientMax = std::max(summary.cpuCoresPerClientMax, cores);
    summary.offlineMatches += f.offlineMatches;
    summary.refusals += f.refusals;
    summary.wireDivergences += f.wireDivergences;
    // Merging the histograms lets the quantiles cover the frames of all clients together, which
    // averaging each client's quantiles would not.
    summary.frameGaps.Merge(f.frameGaps);
    if (f.error) summary.clientErrors.push_back(*f.error);
  }
  summary.cpuCoresPerClient = cpu / std::max(1, summary.clients);
  // The clients go before the network threads they were given, and the folder only after both,
  // when the clients no longer use their files in it.
  clients.clear();
  network.clear();
  std::error_code ignored;
  // The error code overload reports a failed removal instead of throwing, so a leftover folder
  // doesn't cost the run its summary.
  std::filesystem::remove_all(folder, ignored);
  return summary;
}

double OnlineSummary::MatchesPerMinuteBetween(double from, double to) const {
  // An empty window gives 0, which also covers runs without a duration and avoids dividing by
  // zero.
  if (to <= from) return 0;
  // The start counts and the end doesn't, so a match on the border of two adjoining windows is
  // counted once. 30 matches between 300 s and 600 s make 30 * 60 / 300 = 6 per minute.
  const auto n = std::count_if(books.finishedAt.begin(), books.finishedAt.end(),
                               [&](double at) { return at >= from && at < to; });
  return static_cast<double>(n) * 60.0 / (to - from);
}

// The steady part of a run with a duration: its second half, when the first matches are over
// and new ones still begin.
static std::pair<double, double> SteadyWindow(const OnlineOptions& options) {
  // A 600 s run gives 300 to 600. The pair of zeros stands for no window: the text leaves the
  // figure out and the JSON shows 0.
  return options.duration ? std::pair{*options.duration / 2, *options.duration}
                          : std::pair{0.0, 0.0};
}

// Each snprintf overwrites the same buffer, so a line has to be written to `out` before the next
// is formatted.
std::string FormatOnlineText(const OnlineOptions& options, const OnlineSummary& s) {
  const MatchLedger::Totals& b = s.books;
  std::ostringstream out;
  char line[512];
  std::snprintf(
      line, sizeof line,
      "online: %d tables x %d seats = %d bot clients at %s, %.0f s, think %.1f s, %.0f fps\n",
      options.tables, options.seats, s.clients, options.rooms.c_str(), s.wallSeconds, options.think,
      options.fps);
  out << line;
  std::snprintf(line, sizeof line,
                "matches: %d started, %d finished, %d interrupted by the end of the run, %d "
                "desynced; %d played offline (alone at a table)\n",
                b.matchesStarted, b.matchesFinished, b.matchesInterrupted, b.desyncs,
                s.offlineMatches);
  out << line;
  std::snprintf(line, sizeof line, "matches per minute: %.1f over the run", s.matchesPerMinute());
  out << line;
  if (const auto [from, to] = SteadyWindow(options); to > from) {
    std::snprintf(line, sizeof line, ", %.1f from %.0f s to %.0f s",
                  s.MatchesPerMinuteBetween(from, to), from, to);
    out << line;
  }
  out << '\n';
  // The ledger records one latency for each report that matches its reference, so the histogram's
  // count is also the number of comparisons that agreed.
  std::snprintf(line, sizeof line,
                "desyncs: %d (tables compared after every move: %lld comparisons)\n", b.desyncs,
                static_cast<long long>(b.latency.count()));
  out << line;
  std::snprintf(line, sizeof line, "invariant violations: %d\n", b.violations);
  out << line;
  // The histogram holds microseconds, hence the division by 1000 for milliseconds.
  std::snprintf(line, sizeof line,
                "job latency (a move's first table to each other table): p50 %.1f ms, p99 %.1f ms, "
                "max %.1f ms\n",
                b.latency.Quantile(0.5) / 1000.0, b.latency.Quantile(0.99) / 1000.0,
                b.latency.max() / 1000.0);
  out << line;
  std::snprintf(line, sizeof line,
                "cpu per client: %.4f cores mean, %.4f max; the whole process %.2f cores\n",
                s.cpuCoresPerClient, s.cpuCoresPerClientMax, s.processCpuCores);
  out << line;
  // The last figure is the ideal gap: 60 fps asks for 1000 / 60 = 16.7 ms.
  std::snprintf(line, sizeof line,
                "frames: %.1f ms apart at p50, %.1f ms at p99, %.1f ms at most (%.1f asked for)\n",
                s.frameGaps.Quantile(0.5) / 1000.0, s.frameGaps.Quantile(0.99) / 1000.0,
                s.frameGaps.max() / 1000.0, 1000.0 / options.fps);
  out << line;
  std::snprintf(line, sizeof line,
                "memory: peak %.1f MiB resident, %.0f KiB per client over the process's start\n",
                s.peakRssKiB / 1024.0, s.peakRssKiBPerClient());
  out << line;
  if (s.refusals > 0) out << "peer messages refused: " << s.refusals << '\n';
  // Shown even at 0 when the digest messages were switched on, so the reader can tell that the
  // check ran.
  if (options.wireDigests)
    out << "divergences the clients told each other: " << s.wireDivergences << '\n';
  // Zero here means that no client reported a room to the ledger, which also makes ok() false
  // although nothing diverged.
  if (b.matchesStarted == 0)
    out << "NO ONLINE MATCH STARTED: is the rooms server at " << options.rooms << " up?\n";
  for (const std::string& problem : b.problems) out << "PROBLEM " << problem << '\n';
  for (const std::string& error : s.clientErrors) out << "CLIENT FAILED: " << error << '\n';
  return out.str();
}

// Unlike the text, the keys are the same for every run: wireDivergences and matchesPerMinuteSteady
// are present even when the options leave them at 0.
std::string FormatOnlineJson(const OnlineOptions& options, const OnlineSummary& s) {
  const MatchLedger::Totals& b = s.books;
  nlohmann::json doc = {
      {"tables", options.tables},
      {"seats", options.seats},
      {"clients", s.clients},
      {"rooms", options.rooms},
      {"wallSeconds", s.wallSeconds},
      {"matchesStarted", b.matchesStarted},
      {"matchesFinished", b.matchesFinished},
      {"matchesInterrupted", b.matchesInterrupted},
      {"matchesOffline", s.offlineMatches},
      {"matchesPerMinute", s.matchesPerMinute()},
      {"matchesPerMinuteSteady",
       s.MatchesPerMinuteBetween(SteadyWindow(options).first, SteadyWindow(options).second)},
      {"desyncs", b.desyncs},
      {"violations", b.violations},
      {"comparisons", b.latency.count()},
      {"latencyP50Ms", b.latency.Quantile(0.5) / 1000.0},
      {"latencyP99Ms", b.latency.Quantile(0.99) / 1000.0},
      {"latencyMaxMs", b.latency.max() / 1000.0},
      {"cpuCoresPerClient", s.cpuCoresPerClient},
      {"cpuCoresPerClientMax", s.cpuCoresPerClientMax},
      {"processCpuCores", s.processCpuCores},
      {"frameGapP50Ms", s.frameGaps.Quantile(0.5) / 1000.0},
      {"frameGapP99Ms", s.frameGaps.Quantile(0.99) / 1000.0},
      {"frameGapMaxMs", s.frameGaps.max() / 1000.0},
      {"peakRssMiB", s.peakRssKiB / 1024.0},
      {"peakRssKiBPerClient", s.peakRssKiBPerClient()},
      {"refusals", s.refusals},
      {"wireDivergences", s.wireDivergences},
      {"problems", b.problems},
      {"clientErrors", s.clientErrors},
  };
  return doc.dump(2) + "\n";
}

}  // namespace bluff::sim
