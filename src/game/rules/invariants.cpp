/*
 * Compares table positions and gives the first broken rule as text, or nullopt when it finds none.
 * A refused move is held only to equality; an applied one has its new position checked alone
 * first, then against the old one. The caller must copy `before` ahead of Apply, which changes the
 * table in place.
 */
#include "game/rules/invariants.h"

namespace bluff::rules {

std::optional<std::string> CheckPosition(const TableState& table) {
  if (const char* unsound = table.Validate()) return std::string(unsound);
  return std::nullopt;
}

std::optional<std::string> CheckStep(const TableState& before, const Move& move,
                                     const TableState::Result& result, const TableState& after) {
  if (!result.ok()) {
    if (!(after == before)) return std::string("a refused move changed the table");
    return std::nullopt;
  }
  if (auto broken = CheckPosition(after)) return broken;
  // A deal starts a match afresh: every seat gets its lives back and is in again.
  for (int s = 0; s < after.seats && move.kind != MoveKind::Deal; ++s) {
    const auto i = static_cast<size_t>(s);
    if (after.lives[i] > before.lives[i]) return "the lives of seat " + std::to_string(s) + " rose";
    if (before.out[i] && !after.out[i]) return "seat " + std::to_string(s) + " came back";
  }
  if (before.Over()) return std::string("a move was applied after the match was over");
  // Looks for the event as well as the phase, since a view learns of the winner from the events.
  if (after.Over() && !result.events.find(EventKind::Won))
    return std::string("the match ended without a winner event");
  return std::nullopt;
}

}  // namespace bluff::rules
