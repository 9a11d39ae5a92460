#pragma once
// What both kinds of simulation share: the batch of matches asked for, the totals they add up
// to, playing the batch over threads, and printing the totals.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace bluff::sim {

struct RunOptions {
  int seats = 4;
  int stake = 100;
  int matches = 1000;
  uint64_t seed = 1;  // match i plays with seed + i
  int threads = 1;
};

struct Failure {
  uint64_t seed = 0;
  std::string violation;  // the first rule broken, with when
};

struct MatchTotals {
  int matches = 0;
  std::vector<long long> wins;  // seat (or screen position) 0, the player's, first
  long long turns = 0, lays = 0, calls = 0, passes = 0;
  std::vector<Failure> failures;  // by seed
  double wallSeconds = 0;

  double matchesPerSecond() const { return wallSeconds > 0 ? matches / wallSeconds : 0; }
  double PerMatch(long long total) const {
    return matches > 0 ? static_cast<double>(total) / matches : 0;
  }
  // One finished match: its figures, its winner (seat or position; -1 for none) and, if it broke
  // a rule, the failure.
  void Count(uint64_t seed, long long matchTurns, long long matchLays, long long matchCalls,
             long long matchPasses, int winner, const std::optional<std::string>& violation) {
    ++matches;
    turns += matchTurns;
    lays += matchLays;
    calls += matchCalls;
    passes += matchPasses;
    if (winner >= 0 && winner < static_cast<int>(wins.size())) ++wins[static_cast<size_t>(winner)];
    if (violation) failures.push_back({seed, *violation});
  }
  void Add(const MatchTotals& other) {
    matches += other.matches;
    if (wins.size() < other.wins.size()) wins.resize(other.wins.size(), 0);
    for (size_t s = 0; s < other.wins.size(); ++s) wins[s] += other.wins[s];
    turns += other.turns;
    lays += other.lays;
    calls += other.calls;
    passes += other.passes;
    failures.insert(failures.end(), other.failures.begin(), other.failures.end());
  }
};

// Plays matches seed to seed + matches - 1 over the options' threads. `play(seed, thread,
// totals)` plays one match into its thread's own totals (so threads never wait on each other
// while they play); a thread's totals are added in once it is done.
template <class Totals, class Play>
Totals PlayBatch(const RunOptions& options, Play play) {
  Totals all;
  all.wins.assign(static_cast<size_t>(options.seats), 0);
  std::atomic<int> next{0};
  std::mutex lock;
  auto work = [&](int thread) {
    Totals mine;
    mine.wins.assign(static_cast<size_t>(options.seats), 0);
    for (int i = next++; i < options.matches; i = next++)
      play(options.seed + static_cast<uint64_t>(i), thread, mine);
    std::lock_guard<std::mutex> guard(lock);
    all.Add(mine);
  };
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int t = 1; t < options.threads; ++t) threads.emplace_back(work, t);
  work(0);
  for (auto& thread : threads) thread.join();
  all.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::sort(all.failures.begin(), all.failures.end(),
            [](const Failure& a, const Failure& b) { return a.seed < b.seed; });
  return all;
}

// What one kind of simulation adds to the summary lines.
struct TextExtras {
  std::string mode;         // after the seeds, e.g. ", rules only"
  std::string perMatch;     // after the per-match figures, e.g. " (120 frames)"
  std::string afterSpeed;   // whole lines after the speed
  std::string replayFlags;  // before the flags that replay a failed match
};
// The summary lines: what was played, the wins, the per-match figures, the speed, and a line per
// failure with the flags that replay it.
std::string TotalsText(const RunOptions& options, const MatchTotals& totals,
                       const TextExtras& extras);
nlohmann::json TotalsJson(const RunOptions& options, const MatchTotals& totals);

// Prints the summary, and on a failure a line on stderr; the exit status (1 on a failure).
int Report(const std::string& text, const MatchTotals& totals);

}  // namespace bluff::sim
