#pragma once
// Compares this client's table with the other clients' after every move. Each client numbers
// the moves its table has played since the deal; after each one it tells the others (move
// number, digest, table text) and checks what they told it against its own record of the same
// move. The first divergence with each peer is logged with both tables' texts. A table restored
// from a snapshot numbers its moves again from the first peer digest that matches it.
//
// This is a debugging aid (debug builds, tests, the simulator): the messages it adds are not
// part of the match protocol, and a client without it plays the same.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace bluff::online {

class DigestCheck {
 public:
  struct Entry {
    int move = 0;
    std::uint64_t digest = 0;
    std::string text;
  };
  // What a peer reported.
  struct Report {
    int seat = -1;
    int move = 0;
    std::uint64_t digest = 0;
    std::string text;
  };

  // The local table played a move (or was dealt, or restored: `restored` unsets the numbering).
  // Returns the entry to tell the others, or nothing while the numbering is unknown.
  std::optional<Entry> Record(int movesPlayed, std::uint64_t digest, std::string text,
                              bool restored);
  // A new match: every record goes.
  void Reset();
  void OnReport(const Report& report);

  long long comparisons() const { return mComparisons; }
  long long divergences() const { return mDivergences; }
  const std::string& firstDivergence() const { return mFirstDivergence; }

  static std::string ToHex(std::uint64_t digest);
  static bool FromHex(const std::string& text, std::uint64_t& digest);

 private:
  void Compare(const Entry& ours, const Report& theirs);

  static constexpr size_t kKept = 256;  // own moves kept for peers that are behind
  static constexpr size_t kPendingPerSeat = 256;
  std::deque<Entry> mHistory;
  int mOffset = 0;  // peer move number = local movesPlayed + offset
  bool mAligned = true;
  std::optional<Entry> mUnaligned;  // the restored table, waiting for a matching peer digest
  std::map<int, std::deque<Report>> mAhead;  // reports of moves this client has not played yet
  std::map<int, bool> mDivergedWith;         // by seat: logged once
  long long mComparisons = 0, mDivergences = 0;
  std::string mFirstDivergence;
};

}  // namespace bluff::online
