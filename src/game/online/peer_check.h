#pragma once
// Whether a move that arrived from another client may be played: who sent it (the seat the
// sender sits at, and whether it was the room's master client when the message came in), what
// the move is, and the table as this client has it. The rules refuse illegal moves anyway; this
// refuses the ones a peer has no business sending (a move for somebody else's seat, a lay of
// cards the seat does not hold, an end of round from anyone but the master) before the view acts
// on them, so that a hostile peer cannot unsettle the honest clients' tables.
#include <array>
#include <string>

#include "game/online/job_text.h"
#include "game/rules/table_state.h"

namespace bluff::online {

struct Sender {
  int seat = rules::kNoSeat;  // the seat the sending client sits at; kNoSeat when unknown
  bool master = false;        // it was the master client when its message arrived
};

struct TableView {
  const rules::TableState& table;
  std::array<bool, rules::kMaxSeats> playedByMaster{};  // substitutes and seats whose player left
  int pendingLaySeat = rules::kNoSeat;  // a lay awaits its claim (the seat that laid it)
  float maxTimer = 30.f;
};

// The reason to refuse the job, or "" when it may run.
std::string RefuseMove(const TableView& view, const Sender& sender, const Job& job);

}  // namespace bluff::online
