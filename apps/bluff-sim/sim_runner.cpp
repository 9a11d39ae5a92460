#include "sim_runner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

#include <unistd.h>
#include <nlohmann/json.hpp>

namespace bluff::sim {
namespace {

double PerMatch(long long total, int matches) {
  return matches > 0 ? static_cast<double>(total) / matches : 0;
}

}  // namespace

RunSummary RunMatches(const RunOptions& options) {
  RunSummary summary;
  summary.winsByPosition.assign(static_cast<size_t>(options.seats), 0);
  std::atomic<int> next{0};
  std::mutex lock;
  // Each thread's prefs file sits in a folder of its own under the temporary directory; the game
  // never saves during a match, so nothing is written there.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("bluff-sim-" + std::to_string(static_cast<long long>(::getpid())));
  auto work = [&](int thread) {
    MatchConfig config;
    config.seats = options.seats;
    config.stake = options.stake;
    config.prefsFile = folder / ("prefs-" + std::to_string(thread) + ".json");
    for (int i = next++; i < options.matches; i = next++) {
      config.seed = options.seed + static_cast<uint64_t>(i);
      const MatchReport report = PlayOfflineMatch(config);
      std::lock_guard<std::mutex> guard(lock);
      ++summary.matches;
      summary.turns += report.turns;
      summary.lays += report.lays;
      summary.calls += report.calls;
      summary.passes += report.passes;
      summary.frames += report.frames;
      summary.missedTaps += report.missedTaps;
      if (report.winnerPosition >= 0 && report.winnerPosition < options.seats)
        ++summary.winsByPosition[static_cast<size_t>(report.winnerPosition)];
      if (!report.ok()) summary.failures.push_back(report);
    }
  };
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int t = 1; t < options.threads; ++t) threads.emplace_back(work, t);
  work(0);
  for (auto& thread : threads) thread.join();
  summary.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::sort(summary.failures.begin(), summary.failures.end(),
            [](const MatchReport& a, const MatchReport& b) { return a.seed < b.seed; });
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return summary;
}

std::string FormatText(const RunOptions& options, const RunSummary& s) {
  std::ostringstream out;
  out << "matches played: " << s.matches << " (" << options.seats << " seats, stake "
      << options.stake << ", seeds " << options.seed << " to "
      << options.seed + static_cast<uint64_t>(std::max(0, options.matches - 1)) << ")\n";
  out << "wins per seat:";
  for (size_t p = 0; p < s.winsByPosition.size(); ++p)
    out << (p == 0 ? " player: " : ", computer " + std::to_string(p) + ": ") << s.winsByPosition[p];
  out << '\n';
  char line[256];
  std::snprintf(line, sizeof line,
                "per match: %.1f turns, %.1f lays, %.1f calls, %.1f passes (%.0f frames)\n"
                "speed: %.0f matches/s on %d threads, %.0f per thread\n",
                PerMatch(s.turns, s.matches), PerMatch(s.lays, s.matches),
                PerMatch(s.calls, s.matches), PerMatch(s.passes, s.matches),
                PerMatch(s.frames, s.matches), s.matchesPerSecond(), options.threads,
                s.matchesPerSecond() / std::max(1, options.threads));
  out << line;
  if (s.missedTaps > 0)
    out << "card taps that missed a card still flying in: " << s.missedTaps << '\n';
  for (const MatchReport& failure : s.failures)
    out << "INVARIANT VIOLATED with --seed " << failure.seed << " --matches 1 --seats "
        << options.seats << " --stake " << options.stake << ": " << *failure.violation << '\n';
  return out.str();
}

std::string FormatJson(const RunOptions& options, const RunSummary& s) {
  nlohmann::json failures = nlohmann::json::array();
  for (const MatchReport& failure : s.failures)
    failures.push_back({{"seed", failure.seed}, {"violation", *failure.violation}});
  const nlohmann::json doc = {
      {"seats", options.seats},
      {"stake", options.stake},
      {"seed", options.seed},
      {"threads", options.threads},
      {"matches", s.matches},
      {"winsPerSeat", s.winsByPosition},
      {"meanTurns", PerMatch(s.turns, s.matches)},
      {"meanLays", PerMatch(s.lays, s.matches)},
      {"meanCalls", PerMatch(s.calls, s.matches)},
      {"meanPasses", PerMatch(s.passes, s.matches)},
      {"meanFrames", PerMatch(s.frames, s.matches)},
      {"missedTaps", s.missedTaps},
      {"matchesPerSecond", s.matchesPerSecond()},
      {"matchesPerSecondPerThread", s.matchesPerSecond() / std::max(1, options.threads)},
      {"failures", failures},
  };
  return doc.dump(2) + "\n";
}

}  // namespace bluff::sim
