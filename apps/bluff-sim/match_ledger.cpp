/*
 * Keeps per-room books of what clients report and decides from them whether the clients' tables
 * agree. Move reports are compared by index against the first report of that move, and end reports
 * are compared with each other once enough clients have sent one. A mismatch marks the room
 * diverged for good. The public methods take the one mutex, while Diverged and CheckEnd rely on
 * their caller holding it.
 */
#include "match_ledger.h"

#include <algorithm>

namespace bluff::sim {

void MatchLedger::Seated(const std::string& room, int client, int humans) {
  std::lock_guard lock(mutex_);
  Room& r = rooms_[room];
  // The largest count seen stands, so a later report with a smaller one can't make a move or an
  // end look complete too early.
  r.humans = std::max(r.humans, humans);
  r.clients.insert(client);
}

void MatchLedger::MoveApplied(const std::string& room, int client, long long index, uint64_t digest,
                              int64_t atMicros, const std::function<std::string()>& text) {
  std::lock_guard lock(mutex_);
  Room& r = rooms_[room];
  r.clients.insert(client);
  if (r.diverged) return;  // the first divergence tells; what follows from it does not
  // An entry is created only if the index has none yet, so `first` tells the reference apart from
  // a report to compare.
  auto [it, first] = r.moves.try_emplace(index);
  Reference& ref = it->second;
  if (first) {
    ref.digest = digest;
    ref.client = client;
    ref.atMicros = atMicros;
    ref.text = text();
  } else if (ref.digest != digest) {
    Diverged(r, room,
             "move " + std::to_string(index) + ": client " + std::to_string(ref.client) + " has\n" +
                 ref.text + "client " + std::to_string(client) + " has\n" + text());
    // Diverged has cleared the moves, so `ref` and `it` are dangling here and must not be touched.
    return;
  } else {
    latency_.Record(atMicros - ref.atMicros);
  }
  // Once every client has the move, nobody needs its reference any more.
  if (++ref.reports >= std::max<int>(r.humans, static_cast<int>(r.clients.size())))
    r.moves.erase(it);
}

void MatchLedger::Finished(const std::string& room, int client, int winner, uint64_t digest,
                           long long moves) {
  std::lock_guard lock(mutex_);
  Room& r = rooms_[room];
  r.clients.insert(client);
  // Keyed by client, so a repeated report replaces the earlier one and still counts once.
  r.ends[client] = {winner, digest, moves};
  CheckEnd(r, room);
}

void MatchLedger::Violation(const std::string& room, int client, const std::string& what) {
  std::lock_guard lock(mutex_);
  ++violations_;
  problems_.push_back("room " + room + ", client " + std::to_string(client) + ": " + what);
}

// Needs the mutex held already. `what` comes by value because the text is built from a reference
// that the clear destroys.
void MatchLedger::Diverged(Room& room, const std::string& name, std::string what) {
  room.diverged = true;
  room.moves.clear();
  problems_.push_back("room " + name + " DESYNC at " + std::move(what));
}

void MatchLedger::CheckEnd(Room& room, const std::string& name) {
  // With 4 humans announced and 3 clients heard from, 4 ends are awaited.
  const auto expected =
      static_cast<size_t>(std::max<int>(room.humans, static_cast<int>(room.clients.size())));
  // The `finished` test keeps a late report from entering the same match in finishedAt_ twice.
  if (room.finished || room.ends.size() < expected) return;
  const End& first = room.ends.begin()->second;
  for (const auto& [client, end] : room.ends)
    if (end.winner != first.winner || end.digest != first.digest || end.moves != first.moves) {
      // A room that diverged at a move has its problem on record, so a differing end adds no
      // second one.
      if (!room.diverged)
        Diverged(room, name,
                 "the end: client " + std::to_string(room.ends.begin()->first) + " saw seat " +
                     std::to_string(first.winner) + " win after " + std::to_string(first.moves) +
                     " moves, client " + std::to_string(client) + " seat " +
                     std::to_string(end.winner) + " after " + std::to_string(end.moves) + "\n");
      return;
    }
  // Ends that agree don't redeem a room that diverged earlier.
  room.finished = !room.diverged;
  if (room.finished)
    finishedAt_.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
}

MatchLedger::Totals MatchLedger::Summary() const {
  std::lock_guard lock(mutex_);
  Totals t;
  for (const auto& [name, room] : rooms_) {
    ++t.matchesStarted;
    // Divergence is tested first, so each room lands in exactly one count and the three add up to
    // matchesStarted.
    if (room.diverged)
      ++t.desyncs;
    else if (room.finished)
      ++t.matchesFinished;
    else
      ++t.matchesInterrupted;
  }
  t.violations = violations_;
  t.finishedAt = finishedAt_;
  t.latency = latency_;
  t.problems = problems_;
  return t;
}

}  // namespace bluff::sim
