#pragma once
// bluff-sim --rules-only: whole matches on the table's rules alone (rules::TableState), with no
// engine, scene or clock. Every seat is played by the computer policy (rules::ComputerMove); seat
// 0 is the person's seat for what the computer watches, played by the same policy. The rules'
// invariants are checked after every move.
#include "match_batch.h"

namespace bluff::sim {

MatchTotals RunRulesOnly(const RunOptions& options);

// Runs the matches, prints the summary (as JSON when asked) and returns the exit status: 1 when
// a match broke an invariant.
int RulesOnlyMain(const RunOptions& options, bool json);

}  // namespace bluff::sim
