// Any bytes either are refused with a reason, or are the canonical text of a sound table: Parse
// gives a position that Validate accepts and whose ToText is the input byte for byte. From such a
// position every probe move (one of each kind, by every seat) is applied or refused within the
// rules' invariants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/invariants.h"
#include "game/rules/table_state.h"

namespace {

using namespace bluff::rules;

std::vector<Move> Probes(const TableState& t) {
  std::vector<Move> moves;
  CardList pack;
  for (int uid = 0; uid < kPackSize; ++uid) pack.push_back(static_cast<CardId>(uid));
  moves.push_back(Move::Deal(pack));
  for (int s = 0; s < t.seats; ++s) {
    const CardList& hand = t.hands[static_cast<size_t>(s)];
    CardList some;
    for (int i = 0; i < hand.size() && i < kMaxLay; ++i) some.push_back(hand[i]);
    moves.push_back(Move::Lay(s, some, t.rank == kNoRank ? 0 : t.rank));
    moves.push_back(Move::Call(s, t.lastLay.empty() ? 0 : t.lastLay[t.lastLay.size() - 1]));
    moves.push_back(Move::Pass(s));
    moves.push_back(Move::TimeOut(s));
    moves.push_back(Move::Leave(s));
  }
  return moves;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<TableState> table = TableState::Parse(text, &error);
  if (!table) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (table->Validate() != nullptr) std::abort();
  const std::string canonical = table->ToText();
  if (canonical != text) std::abort();
  const std::optional<TableState> again = TableState::Parse(canonical);
  if (!again || !(*again == *table) || again->Digest() != table->Digest()) std::abort();

  for (const Move& move : Probes(*table)) {
    TableState after = *table;
    const TableState::Result result = after.Apply(move);
    if (CheckStep(*table, move, result, after)) std::abort();
    if (result.ok() && TableState::Parse(after.ToText()) != after) std::abort();
  }
  return 0;
}
