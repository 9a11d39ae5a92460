/*
 * Lines up two streams of table digests by move number: Record supplies local moves and OnReport
 * the peers'. Whichever side comes second triggers Compare, since early reports wait in mAhead and
 * local moves stay in mHistory. After a restore neither stream can be matched by number until
 * OnReport finds an equal digest and fixes the offset.
 */
#include "game/online/digest_check.h"

#include <spdlog/spdlog.h>

#include <charconv>

namespace bluff::online {

std::string DigestCheck::ToHex(std::uint64_t digest) {
  // Sixteen hex digits hold any 64-bit value; to_chars writes no terminator, so the string is
  // built from the range.
  char text[17];
  const auto [end, error] = std::to_chars(text, text + 16, digest, 16);
  return std::string(text, error == std::errc() ? end : text);
}

bool DigestCheck::FromHex(const std::string& text, std::uint64_t& digest) {
  if (text.empty() || text.size() > 16) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), digest, 16);
  // Refuses text with anything after the digits; digest may already have been overwritten by then.
  return error == std::errc() && end == text.data() + text.size();
}

void DigestCheck::Reset() {
  mHistory.clear();
  mAhead.clear();
  mOffset = 0;
  mAligned = true;
  mUnaligned.reset();
}

std::optional<DigestCheck::Entry> DigestCheck::Record(int movesPlayed, std::uint64_t digest,
                                                      std::string text, bool restored) {
  if (restored) {
    mHistory.clear();
    mAhead.clear();
    mAligned = false;
  }
  if (!mAligned) {
    // Each further move before alignment replaces the waiting table, so peers are matched against
    // the newest one.
    mUnaligned = Entry{movesPlayed, digest, std::move(text)};
    return std::nullopt;
  }
  Entry entry{movesPlayed + mOffset, digest, std::move(text)};
  mHistory.push_back(entry);
  if (mHistory.size() > kKept) mHistory.pop_front();
  // Reports that were ahead of this client are due now.
  for (auto& [seat, reports] : mAhead)
    while (!reports.empty() && reports.front().move <= entry.move) {
      // Copied because pop_front destroys the element that front refers to.
      const Report report = reports.front();
      reports.pop_front();
      for (const Entry& ours : mHistory)
        if (ours.move == report.move) Compare(ours, report);
    }
  return entry;
}

void DigestCheck::OnReport(const Report& report) {
  if (!mAligned) {
    // A restored table takes up the numbering of the first peer table equal to it.
    if (mUnaligned && mUnaligned->digest == report.digest) {
      // A waiting table at local move 2 that equals a peer's move 17 gives offset 15, so local
      // move 3 is recorded as 18.
      mOffset = report.move - mUnaligned->move;
      mAligned = true;
      mHistory.push_back(Entry{report.move, report.digest, mUnaligned->text});
      mUnaligned.reset();
      ++mComparisons;
    }
    // An unmatched report is dropped, not queued, while the numbering is unknown.
    return;
  }
  // With no history yet the latest is -1, so even a report of move 0 waits.
  const int latest = mHistory.empty() ? -1 : mHistory.back().move;
  if (report.move > latest) {
    auto& ahead = mAhead[report.seat];
    if (ahead.size() < kPendingPerSeat) ahead.push_back(report);
    return;
  }
  // A report older than the kept history finds no entry and passes uncompared.
  for (const Entry& ours : mHistory)
    if (ours.move == report.move) {
      Compare(ours, report);
      return;
    }
}

void DigestCheck::Compare(const Entry& ours, const Report& theirs) {
  ++mComparisons;
  if (ours.digest == theirs.digest) return;
  // Counted before the early return, so the total includes divergences that are not logged.
  ++mDivergences;
  if (mDivergedWith[theirs.seat]) return;
  mDivergedWith[theirs.seat] = true;
  const std::string what = "tables diverge at move " + std::to_string(ours.move) + " with seat " +
                           std::to_string(theirs.seat) + ": ours " + ToHex(ours.digest) + "\n" +
                           ours.text + "\ntheirs " + ToHex(theirs.digest) + "\n" + theirs.text;
  if (mFirstDivergence.empty()) mFirstDivergence = what;
  spdlog::error("digest: {}", what);
}

}  // namespace bluff::online
