/*
 * Decides whether a parsed job may run, from the sender, the job and the current table, and
 * changes none of them. RefuseMove picks the tests by job kind and hands lays to RefuseLay;
 * MayActFor settles who may play a seat. The first failed test gives the reason, and an empty
 * string lets the job run.
 */
#include "game/online/peer_check.h"

namespace bluff::online {
namespace {

// A seat's own client acts for it, and the master for the seats it plays.
bool MayActFor(const TableView& view, const Sender& sender, int seat) {
  // Must come first, because the seat indexes playedByMaster below.
  if (!view.table.IsSeat(seat)) return false;
  return sender.seat == seat || (sender.master && view.playedByMaster[static_cast<size_t>(seat)]);
}

std::string RefuseLay(const TableView& view, const Sender& sender, const Job& job) {
  const rules::TableState& table = view.table;
  if (!table.IsSeat(job.seat)) return "seat " + std::to_string(job.seat) + " is not at the table";
  if (table.phase != rules::Phase::Play) return "no match is being played";
  if (job.seat != table.turn) return "seat " + std::to_string(job.seat) + " lays out of turn";
  if (!MayActFor(view, sender, job.seat)) return "the sender does not play that seat";
  // Only another seat's waiting lay refuses here; the same seat's goes on to the tests below.
  if (view.pendingLaySeat != rules::kNoSeat && view.pendingLaySeat != job.seat)
    return "another seat's lay awaits its claim";
  const rules::MoveSet moves = table.LegalMoves(job.seat);
  if (!moves.lay) return "the seat may not lay now";
  if (job.cards.empty()) return "a lay of no cards";
  if (static_cast<int>(job.cards.size()) > moves.maxLay) return "more cards than a lay may hold";
  // Each card is looked up on its own, so a repeated uid would pass twice; ParseCardList has
  // already refused repeats.
  for (int uid : job.cards)
    if (!table.hands[static_cast<size_t>(job.seat)].contains(uid))
      return "card " + std::to_string(uid) + " is not in the seat's hand";
  return {};
}

}  // namespace

std::string RefuseMove(const TableView& view, const Sender& sender, const Job& job) {
  const rules::TableState& table = view.table;
  const int turn = table.turn;
  const bool playing = table.phase == rules::Phase::Play;
  switch (job.kind) {
    case JobKind::OnBluffCards:
      return RefuseLay(view, sender, job);
    case JobKind::SelectedBluff:
      if (view.pendingLaySeat == rules::kNoSeat) return "no lay awaits a claim";
      // The master may claim for whichever seat laid; another sender only for its own lay.
      if (!sender.master && sender.seat != view.pendingLaySeat)
        return "the sender did not make the lay";
      return {};
    case JobKind::ShowOpenCards:
    case JobKind::OnOpen:
      // These jobs carry no seat, so the seat whose turn it is stands for the caller.
      if (!playing || !table.OthersLay(turn)) return "there is no lay to call";
      if (!MayActFor(view, sender, turn)) return "the sender does not play the seat to act";
      return {};
    case JobKind::Pass:
      if (!playing || !table.LegalMoves(turn).pass) return "the seat to act may not pass";
      if (!MayActFor(view, sender, turn)) return "the sender does not play the seat to act";
      return {};
    case JobKind::RemoteOpenIndex:
      // Only the call window's picture: the call itself was the "Open" job before it.
      if (sender.seat == rules::kNoSeat && !sender.master) return "the sender has no seat";
      return {};
    case JobKind::EndRoundForPlayer:
      if (!sender.master) return "only the master client ends a turn";
      if (!playing) return "no match is being played";
      // An end that arrives after the turn has moved on, say for seat 1 when seat 2 is to act, is
      // refused and cannot cut short the next turn.
      if (job.seat != turn) return "seat " + std::to_string(job.seat) + " is not the seat to act";
      return {};
    case JobKind::Timer:
      if (!sender.master) return "only the master client sets the time";
      // Both ends are allowed: with a limit of 30, 0 and 30 pass. NaN would fail neither
      // comparison, so this relies on ParseJob letting through finite times only.
      if (job.seconds < 0 || job.seconds > view.maxTimer) return "the time is out of range";
      return {};
    case JobKind::ShuffledCards:
    case JobKind::LatestState:
      if (!sender.master) return "only the master client sends the table";
      return {};
  }
  return "unknown job";
}

}  // namespace bluff::online
