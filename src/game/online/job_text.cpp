/*
 * Turns moves into "$"-joined job texts and back into typed jobs. The writers put a name and its
 * arguments through Join, or return a fixed text; ParseJob splits such a text, finds the kind by
 * its name, checks the number of pieces and converts each piece by that kind's rules. Refusals go
 * through Fail, which fills in the reason when the caller wants one. No state is kept between
 * calls.
 */
#include "game/online/job_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/rules/card_list.h"

namespace bluff::online {
namespace {

constexpr char kSeparator = '$';

// Returns one piece more than there are separators, empty ones included: "Pass$0" gives "Pass" and
// "0", and an empty text gives one empty piece, so pieces[0] exists. The pieces are views into
// `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// A boolean piece must be one the writer makes; "true" or "1" come from no honest client.
bool ParseBoolPiece(std::string_view piece, bool& value) {
  if (piece != "True" && piece != "False") return false;
  value = piece == "True";
  return true;
}

// A separator is added only once `out` holds text, so the first piece must not be empty; the
// callers start with a job name. A later empty piece keeps its separator: an empty snapshot gives
// "LatestState$", still two pieces for ParseJob.
std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view piece : pieces) {
    if (!out.empty()) out += kSeparator;
    out += piece;
  }
  return out;
}

}  // namespace

// ParseJob matches against these names while the writers below spell them out themselves, so a
// renamed job must change in both places.
const char* JobName(JobKind kind) {
  switch (kind) {
    case JobKind::ShuffledCards:
      return "ShuffledCards";
    case JobKind::OnBluffCards:
      return "OnBluffCards";
    case JobKind::SelectedBluff:
      return "SelectedBluff";
    case JobKind::ShowOpenCards:
      return "ShowOpenCards";
    case JobKind::Pass:
      return "Pass";
    case JobKind::OnOpen:
      return "OnOpen";
    case JobKind::RemoteOpenIndex:
      return "RemoteOpenIndex";
    case JobKind::EndRoundForPlayer:
      return "EndRoundForPlayer";
    case JobKind::Timer:
      return "Timer";
    case JobKind::LatestState:
      return "LatestState";
  }
  return "";
}

std::string FormatBool(bool value) {
  return value ? "True" : "False";
}

bool ReadBool(std::string_view text) {
  return text == "True";
}

bool ParseInt(std::string_view text, int& value) {
  // Eleven characters hold the longest int, "-2147483648". A shorter text can still overflow, such
  // as "9999999999"; from_chars reports that one.
  if (text.empty() || text.size() > 11) return false;
  // As the writer makes it: no leading zeros, no "-0".
  const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
  if (digits.empty() || (digits.front() == '0' && (digits.size() > 1 || text.front() == '-')))
    return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // Stopping early counts as failure: "12a" leaves `end` at the "a". `value` is already 12 by
  // then, so callers may use it only after true.
  return error == std::errc() && end == last;
}

std::string FormatCardList(const std::vector<int>& uids) {
  std::string out;
  for (int uid : uids) out += std::to_string(uid) + ",";
  return out;
}

bool ParseCardList(std::string_view text, std::vector<int>& uids, std::string* error,
                   size_t maxCards) {
  uids.clear();
  if (text.size() > kMaxCardListText) return Fail(error, "card list too long");
  // An empty list reads well here, and RefuseMove turns down a lay of no cards later. Returning
  // now also keeps back() below off an empty text.
  if (text.empty()) return true;
  // The last piece is dropped unseen below, so without this test "5,17" would quietly lose card
  // 17.
  if (text.back() != ',') return Fail(error, "card list does not end with ','");
  std::vector<std::string_view> pieces = Split(text, ',');
  pieces.pop_back();  // the empty piece after the final comma
  for (std::string_view piece : pieces) {
    int uid = -1;
    // Only plain digits: from_chars would take "-0", and the writer never makes a sign.
    if (piece.empty() || piece.front() == '-' || !ParseInt(piece, uid) || !rules::IsCard(uid))
      return Fail(error, "card list entry '" + std::string(piece) + "' is no card");
    if (std::find(uids.begin(), uids.end(), uid) != uids.end())
      return Fail(error, "card " + std::to_string(uid) + " listed twice");
    uids.push_back(uid);
  }
  // Counted after the loop, so `uids` may hold cards even when the result is false.
  if (uids.size() > maxCards) return Fail(error, "card list holds more than a lay's cards");
  return true;
}

// Cards "5,17,", claimed and seat 2 give "OnBluffCards$5,17,$True$2".
std::string BluffCardsJob(const std::string& cards, bool claimed, int seat) {
  return Join({"OnBluffCards", cards, FormatBool(claimed), std::to_string(seat)});
}
std::string SelectedBluffJob(const std::string& rank) {
  return Join({"SelectedBluff", rank});
}
// The move has no argument; the "0" fills the second piece that ParseJob insists on.
std::string ShowOpenCardsJob() {
  return "ShowOpenCards$0";
}
std::string PassJob() {
  return "Pass$0";
}
std::string OpenJob(bool callerWasRight) {
  return Join({"OnOpen", FormatBool(callerWasRight)});
}
std::string OpenIndexJob(int uid, int cardCount, bool callerWasRight) {
  return Join({"RemoteOpenIndex", std::to_string(uid), std::to_string(cardCount),
               FormatBool(callerWasRight)});
}
std::string EndRoundJob(int seat) {
  return Join({"EndRoundForPlayer", std::to_string(seat)});
}
std::string TimerJob(float seconds) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, seconds);
  return Join({"Timer", std::string_view(text, error == std::errc() ? end - text : 0)});
}
// Arguments are not escaped: a "$" inside either would make a fourth piece, and ParseJob would
// refuse the job for its count.
std::string ShuffledCardsJob(const std::string& names, const std::string& uids) {
  return Join({"ShuffledCards", names, uids});
}
std::string LatestStateJob(const std::string& snapshot) {
  return Join({"LatestState", snapshot});
}

std::optional<Job> ParseJob(std::string_view text, std::string* error) {
  if (text.size() > kMaxJobText) {
    Fail(error, "job text too long");
    return std::nullopt;
  }
  const std::vector<std::string_view> pieces = Split(text, kSeparator);
  Job job;
  bool known = false;
  // The bound relies on LatestState being the last enumerator; a kind added after it would never
  // be recognised.
  for (int k = 0; k <= static_cast<int>(JobKind::LatestState); ++k)
    if (pieces[0] == JobName(static_cast<JobKind>(k))) {
      job.kind = static_cast<JobKind>(k);
      known = true;
      break;
    }
  if (!known) {
    // Cut to 32 characters, since an unknown name can be as long as the whole job text.
    Fail(error, "unknown job '" + std::string(pieces[0].substr(0, 32)) + "'");
    return std::nullopt;
  }
  // `count` includes the name, the message does not: "Pass$0$1" against expect(2) reports 2
  // arguments, not 1. It names job.kind, so the kind must be set first.
  auto expect = [&](size_t count) {
    if (pieces.size() == count) return true;
    return Fail(error, std::string(JobName(job.kind)) + " job with " +
                           std::to_string(pieces.size() - 1) + " arguments, not " +
                           std::to_string(count - 1));
  };
  auto bad = [&](const char* what) {
    Fail(error, std::string(JobName(job.kind)) + " job: " + what);
    return std::nullopt;
  };
  std::string reason;
  switch (job.kind) {
    case JobKind::ShuffledCards:
      if (!expect(3)) return std::nullopt;
      job.text1 = pieces[1];
      job.text2 = pieces[2];
      break;
    case JobKind::OnBluffCards:
      if (!expect(4)) return std::nullopt;
      if (!ParseCardList(pieces[1], job.cards, &reason)) return bad(reason.c_str());
      if (!ParseBoolPiece(pieces[2], job.flag)) return bad("the claimed flag does not read");
      if (!ParseInt(pieces[3], job.seat)) return bad("the seat does not read");
      // Both forms are kept: RefuseMove checks the parsed cards, while the game's handler is given
      // the text.
      job.cardText = pieces[1];
      break;
    case JobKind::SelectedBluff:
      if (!expect(2)) return std::nullopt;
      if (rules::ParseRank(pieces[1]) == rules::kNoRank) return bad("the claim is no rank");
      job.rank = pieces[1];
      break;
    case JobKind::ShowOpenCards:
    case JobKind::Pass:
      if (!expect(2)) return std::nullopt;
      if (pieces[1] != "0") return bad("the placeholder is not 0");
      break;
    case JobKind::OnOpen:
      if (!expect(2)) return std::nullopt;
      if (!ParseBoolPiece(pieces[1], job.flag)) return bad("the verdict does not read");
      break;
    case JobKind::RemoteOpenIndex:
      if (!expect(4)) return std::nullopt;
      if (!ParseInt(pieces[1], job.uid) || !rules::IsCard(job.uid)) return bad("no card");
      if (!ParseInt(pieces[2], job.cardCount) || job.cardCount < 1 ||
          job.cardCount > rules::kMaxLay)
        return bad("the card count is out of range");
      if (!ParseBoolPiece(pieces[3], job.flag)) return bad("the verdict does not read");
      break;
    case JobKind::EndRoundForPlayer:
      if (!expect(2)) return std::nullopt;
      if (!ParseInt(pieces[1], job.seat)) return bad("the seat does not read");
      break;
    case JobKind::Timer: {
      if (!expect(2)) return std::nullopt;
      const std::string_view piece = pieces[1];
      // from_chars also accepts "inf" and "nan", hence the isfinite test, and stops at the "s" of
      // "5s", hence the test of `end`. A negative time passes here and is refused by RefuseMove.
      const auto [end, ec] =
          std::from_chars(piece.data(), piece.data() + piece.size(), job.seconds);
      if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size() ||
          !std::isfinite(job.seconds))
        return bad("the time does not read");
      break;
    }
    case JobKind::LatestState:
      if (!expect(2)) return std::nullopt;
      job.text1 = pieces[1];
      break;
  }
  return job;
}

}  // namespace bluff::online
