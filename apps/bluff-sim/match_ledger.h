#pragma once
// What the clients of one run tell about the matches they play, and what the run makes of it.
// Every client of a room applies the same moves in the same order, so its table after its n-th
// move must have the digest every other client's has after theirs: the first report of a move
// is the reference, any other digest is a desync (the room's first one is kept with both tables'
// texts). A match is finished when every client of its room saw it end with the same winner on
// the same table. Any thread may report; one lock keeps the books.
//
// The same books give each move's latency: from the moment the first table took it to the
// moment each other table did. The first is its author's: a move's author takes it on its own
// table as it sends it (a message to all runs the sender's handler at once, a caller settles
// its call before "Open" goes out), so that is the move's send time.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "latency_histogram.h"

namespace bluff::sim {

class MatchLedger {
 public:
  // A client sat down at the match of `room`, which `humans` clients play (the others are
  // computer substitutes).
  void Seated(const std::string& room, int client, int humans);
  // The client's table after its `index`-th move (from 1), taken at `atMicros` on a clock all
  // clients share; `text` gives the table's text, asked for only when it is needed (the
  // reference, or a divergence).
  void MoveApplied(const std::string& room, int client, long long index, uint64_t digest,
                   int64_t atMicros, const std::function<std::string()>& text);
  // The client saw its match end: the winner's seat and its table then.
  void Finished(const std::string& room, int client, int winner, uint64_t digest, long long moves);
  // A rule broken on a client's table (TableInvariants), with when.
  void Violation(const std::string& room, int client, const std::string& what);

  struct Totals {
    int matchesStarted = 0;
    int matchesFinished = 0;
    std::vector<double> finishedAt;  // seconds from the ledger's start, one per finished match
    // Still going when the run ended (every client stopped in the middle).
    int matchesInterrupted = 0;
    int desyncs = 0;  // rooms whose tables diverged
    int violations = 0;
    std::vector<std::string> problems;  // the first divergence of each room, each violation
    LatencyHistogram latency;           // microseconds from a move's first table to each other one
  };
  // The books so far: a match neither finished nor diverged counts as interrupted.
  Totals Summary() const;

 private:
  struct Reference {
    uint64_t digest = 0;
    int client = -1;
    int64_t atMicros = 0;
    std::string text;
    int reports = 0;
  };
  struct End {
    int winner = -1;
    uint64_t digest = 0;
    long long moves = 0;
  };
  struct Room {
    int humans = 0;
    std::set<int> clients;
    std::map<long long, Reference> moves;  // kept until every client reported the move
    std::map<int, End> ends;               // by client
    bool diverged = false;
    bool finished = false;
  };
  void Diverged(Room& room, const std::string& name, std::string what);
  void CheckEnd(Room& room, const std::string& name);

  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::vector<double> finishedAt_;
  mutable std::mutex mutex_;
  std::map<std::string, Room> rooms_;
  int violations_ = 0;
  LatencyHistogram latency_;
  std::vector<std::string> problems_;
};

}  // namespace bluff::sim
