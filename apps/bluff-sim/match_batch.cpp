/*
 * Turns the totals of a finished batch into text, JSON or an exit status. The text and JSON forms
 * take their means and speeds from the same MatchTotals, and TextExtras lets the caller add
 * wording of its own to the text. Report prints a string formatted beforehand and looks only at
 * the failures.
 */
#include "match_batch.h"

#include <cstdio>
#include <sstream>

namespace bluff::sim {

std::string TotalsText(const RunOptions& options, const MatchTotals& t, const TextExtras& extras) {
  std::ostringstream out;
  // The seed range comes from the matches asked for, not those played: seed 100 with 10 matches
  // shows 100 to 109. The max keeps a count of 0 from wrapping, so it shows 100 to 100.
  out << "matches played: " << t.matches << " (" << options.seats << " seats, stake "
      << options.stake << ", seeds " << options.seed << " to "
      << options.seed + static_cast<uint64_t>(std::max(0, options.matches - 1)) << extras.mode
      << ")\n";
  out << "wins per seat:";
  // Seat 0 is the player; the seat index doubles as the computer's number.
  for (size_t p = 0; p < t.wins.size(); ++p)
    out << (p == 0 ? " player: " : ", computer " + std::to_string(p) + ": ") << t.wins[p];
  out << '\n';
  char line[256];
  // Output is bounded to the buffer, so extras.perMatch has to be short; afterSpeed is streamed
  // separately and has no such limit.
  std::snprintf(line, sizeof line,
                "per match: %.1f turns, %.1f lays, %.1f calls, %.1f passes%s\n"
                "speed: %.0f matches/s on %d threads, %.0f per thread\n",
                t.PerMatch(t.turns), t.PerMatch(t.lays), t.PerMatch(t.calls), t.PerMatch(t.passes),
                extras.perMatch.c_str(), t.matchesPerSecond(), options.threads,
                t.matchesPerSecond() / std::max(1, options.threads));
  out << line << extras.afterSpeed;
  // Match i runs on seed + i, so a failing match can be replayed alone from its own seed with
  // --matches 1.
  for (const Failure& failure : t.failures)
    out << "INVARIANT VIOLATED with " << extras.replayFlags << "--seed " << failure.seed
        << " --matches 1 --seats " << options.seats << " --stake " << options.stake << ": "
        << failure.violation << '\n';
  return out.str();
}

nlohmann::json TotalsJson(const RunOptions& options, const MatchTotals& t) {
  nlohmann::json failures = nlohmann::json::array();
  for (const Failure& failure : t.failures)
    failures.push_back({{"seed", failure.seed}, {"violation", failure.violation}});
  return {
      {"seats", options.seats},
      {"stake", options.stake},
      {"seed", options.seed},
      {"threads", options.threads},
      {"matches", t.matches},
      {"winsPerSeat", t.wins},
      {"meanTurns", t.PerMatch(t.turns)},
      {"meanLays", t.PerMatch(t.lays)},
      {"meanCalls", t.PerMatch(t.calls)},
      {"meanPasses", t.PerMatch(t.passes)},
      {"matchesPerSecond", t.matchesPerSecond()},
      {"matchesPerSecondPerThread", t.matchesPerSecond() / std::max(1, options.threads)},
      {"failures", failures},
  };
}

int Report(const std::string& text, const MatchTotals& totals) {
  std::fputs(text.c_str(), stdout);
  // Leaves before front() is read, which needs at least one failure.
  if (totals.failures.empty()) return 0;
  std::fprintf(stderr, "bluff-sim: %zu matches broke an invariant; first seed %llu\n",
               totals.failures.size(), static_cast<unsigned long long>(totals.failures.front().seed));
  return 1;
}

}  // namespace bluff::sim
