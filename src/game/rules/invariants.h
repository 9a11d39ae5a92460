#pragma once
// The rules' invariants, for tests and simulations: a position is sound (every card of the pack
// in exactly one place, lives in range, ...), and a move never makes lives rise, never brings a
// seat back, and leaves the table as it was when it is refused.
#include <optional>
#include <string>

#include "game/rules/table_state.h"

namespace bluff::rules {

// The first broken rule of a position, if any.
std::optional<std::string> CheckPosition(const TableState& table);

// The first broken rule between a position and the one after `move` was applied to it.
std::optional<std::string> CheckStep(const TableState& before, const Move& move,
                                     const TableState::Result& result, const TableState& after);

}  // namespace bluff::rules
