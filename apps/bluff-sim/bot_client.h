#pragma once
// One bot at online tables: a whole headless game on a thread of its own, in real time, that
// enters random tables through the room service and plays its seat through taps, choosing what
// the computer player would. After every move it reports its table to the run's ledger and
// checks the rules' invariants; after a match's result it looks at it for a moment, leaves and
// looks for the next table, until it has played its matches or the run says stop.
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "game/online/online_settings.h"
#include "latency_histogram.h"
#include "match_ledger.h"
#include "online_options.h"

namespace bluff::sim {

// What every client of a run shares: when to stop, and the books.
struct RunControl {
  std::atomic<bool> noNewMatches{false};  // finish the match under way, then stop
  std::atomic<bool> stopNow{false};
  MatchLedger ledger;
};

struct BotConfig {
  int index = 0;
  std::filesystem::path dataDir;
  std::optional<std::filesystem::path> texts;
  online::OnlineSettings rooms;  // the address, the shared network thread, the digest messages
  double startDelay = 0;         // seconds before it connects
};

// What one client did and cost; read once it has stopped.
struct BotFigures {
  double cpuSeconds = 0;  // of its thread, from its start to its end
  long long frames = 0;
  int matchesFinished = 0;           // online matches it saw to the result
  int offlineMatches = 0;            // alone at a table after the wait: played offline
  int refusals = 0;                  // peer messages its table refused
  long long wireDivergences = 0;     // with the digest messages on
  LatencyHistogram frameGaps;        // microseconds between the starts of its frames
  std::optional<std::string> error;  // it could not run
};

class BotClient {
 public:
  BotClient(const OnlineOptions& options, BotConfig config, RunControl& control);
  ~BotClient();  // joins
  BotClient(const BotClient&) = delete;
  BotClient& operator=(const BotClient&) = delete;

  bool done() const { return done_; }
  void Join();
  const BotFigures& figures() const { return figures_; }  // after Join

 private:
  void Run();
  void Play();

  const OnlineOptions& options_;
  BotConfig config_;
  RunControl& control_;
  BotFigures figures_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace bluff::sim
