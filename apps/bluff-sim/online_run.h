#pragma once
// `bluff-sim --online`: tables of bot clients in one process against a rooms server, in real
// time, and what came of it: matches, desyncs, latency, and what the clients cost.
#include <string>
#include <vector>

#include "match_ledger.h"
#include "online_options.h"

namespace bluff::sim {

struct OnlineSummary {
  int clients = 0;
  double wallSeconds = 0;
  MatchLedger::Totals books;
  int offlineMatches = 0;  // a bot alone at a table after the wait plays the computer offline
  int refusals = 0;
  long long wireDivergences = 0;
  std::vector<std::string> clientErrors;
  double cpuCoresPerClient = 0, cpuCoresPerClientMax = 0;  // of the client's own thread
  double processCpuCores = 0;                              // everything, network threads too
  LatencyHistogram frameGaps;  // every client's time between frames: late ones were starved
  long long baseRssKiB = 0, peakRssKiB = 0;
  double peakRssKiBPerClient() const {
    return clients > 0 ? static_cast<double>(peakRssKiB - baseRssKiB) / clients : 0;
  }
  double matchesPerMinute() const {
    return wallSeconds > 0 ? books.matchesFinished * 60.0 / wallSeconds : 0;
  }
  // Matches finished per minute between two moments of the run (seconds from its start).
  double MatchesPerMinuteBetween(double from, double to) const;
  // Nothing broke, and there was an online match to look at.
  bool ok() const {
    return books.matchesStarted > 0 && books.desyncs == 0 && books.violations == 0 &&
           clientErrors.empty() && wireDivergences == 0;
  }
};

OnlineSummary RunOnline(const OnlineOptions& options);

std::string FormatOnlineText(const OnlineOptions& options, const OnlineSummary& summary);
std::string FormatOnlineJson(const OnlineOptions& options, const OnlineSummary& summary);

}  // namespace bluff::sim
