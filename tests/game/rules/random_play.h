#pragma once
// A seeded generator and a player that picks uniformly among the moves the table allows, for the
// rules' tests and benchmark. Every draw comes from the generator in a fixed order, so a seed
// replays a whole match.
#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <utility>

#include "game/rules/seeded_rng.h"
#include "game/rules/table_state.h"

namespace bluff::rules::testing {

using rules::SeededRng;

template <class Rng>
CardList ShuffledPack(Rng& rng) {
  std::array<CardId, kPackSize> ids{};
  std::iota(ids.begin(), ids.end(), CardId{0});
  for (int i = kPackSize - 1; i > 0; --i)
    std::swap(ids[static_cast<size_t>(i)], ids[static_cast<size_t>(rng.Range(0, i + 1))]);
  CardList pack;
  for (CardId id : ids) pack.push_back(id);
  return pack;
}

// `count` different cards of `from`, in random order.
template <class Rng>
CardList RandomCards(const CardList& from, int count, Rng& rng) {
  std::array<CardId, kPackSize> ids{};
  std::copy(from.begin(), from.end(), ids.begin());
  CardList chosen;
  for (int i = 0; i < count && i < from.size(); ++i) {
    std::swap(ids[static_cast<size_t>(i)], ids[static_cast<size_t>(rng.Range(i, from.size()))]);
    chosen.push_back(ids[static_cast<size_t>(i)]);
  }
  return chosen;
}

struct RandomPolicy {
  int timeOutOneIn = 0;  // the seat to act lets its time run out once in this many turns; 0: never
  int leaveOneIn = 0;    // a seat still in leaves once in this many moves; 0: never
};

// A move the table allows. The kind is drawn uniformly among lay, call and pass as far as the
// table offers them, then its details: a lay of one to maxLay random cards claiming a random rank
// when the round is new, a call turning a random card of the last lay.
template <class Rng>
Move RandomMove(const TableState& table, const RandomPolicy& policy, Rng& rng) {
  if (table.phase == Phase::Deal) return Move::Deal(ShuffledPack(rng));
  if (policy.leaveOneIn > 0 && rng.OneIn(policy.leaveOneIn)) {
    int seat = rng.Range(0, table.seats);
    while (table.out[static_cast<size_t>(seat)]) seat = (seat + 1) % table.seats;
    return Move::Leave(seat);
  }
  const int seat = table.turn;
  if (policy.timeOutOneIn > 0 && rng.OneIn(policy.timeOutOneIn)) return Move::TimeOut(seat);
  const MoveSet moves = table.LegalMoves(seat);
  std::array<MoveKind, 3> kinds{};
  int offered = 0;
  if (moves.lay) kinds[static_cast<size_t>(offered++)] = MoveKind::Lay;
  if (moves.call) kinds[static_cast<size_t>(offered++)] = MoveKind::Call;
  if (moves.pass) kinds[static_cast<size_t>(offered++)] = MoveKind::Pass;
  if (offered == 0) return Move::TimeOut(seat);
  switch (kinds[static_cast<size_t>(rng.Range(0, offered))]) {
    case MoveKind::Lay: {
      const CardList cards =
          RandomCards(table.hands[static_cast<size_t>(seat)], rng.Range(1, moves.maxLay + 1), rng);
      const int claim = moves.claim == kNoRank ? rng.Range(0, kRankCount) : moves.claim;
      return Move::Lay(seat, cards, claim);
    }
    case MoveKind::Call:
      return Move::Call(seat, table.lastLay[rng.Range(0, table.lastLay.size())]);
    default:
      return Move::Pass(seat);
  }
}

}  // namespace bluff::rules::testing
