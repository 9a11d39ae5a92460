#pragma once
// The computer player's choices, on the table alone. It is simple and random: it never looks at
// its own cards to decide whether to call, and it lays one to three random cards; a round's first
// lay claims the rank of one of them. Every draw comes from the caller's generator in a fixed
// order (any type with Range(lo, hi_exclusive)), so a seeded generator replays a match exactly.
//
// The game plays these choices with delays that make a computer look human; a simulation of the
// rules alone plays them at once.
#include <algorithm>

#include "game/rules/table_state.h"

namespace bluff::rules {

inline constexpr int kComputerMaxLay = 3;

enum class Intent : uint8_t { Lay, Call, Pass };

// What the computer watches besides the table. Offline it calls whenever the player has laid
// the last card of the player's hand. Online (a substitute played by the room's master client)
// it calls when the master's own hand is empty, and also looks at the hand of the seat after
// the master on the master's screen.
struct Watch {
  bool online = false;
  int playerSeat = kNoSeat;      // offline: the person's seat
  int masterSeat = kNoSeat;      // online: the master client's own seat
  int masterNextSeat = kNoSeat;  // online: the seat shown after the master's
};

// The turn's first decision.
template <class Rng>
Intent DecideIntent(const TableState& table, int seat, const Watch& watch, Rng& rng) {
  const bool recentLay = !table.lastLay.empty();
  auto emptyHand = [&](int s) {
    return table.IsSeat(s) && table.hands[static_cast<size_t>(s)].empty();
  };
  if (!watch.online) {
    if (!recentLay) return Intent::Lay;
    if (emptyHand(watch.playerSeat)) return Intent::Call;
  } else {
    if (emptyHand(watch.masterSeat)) return Intent::Call;
    if (emptyHand(watch.masterNextSeat)) return recentLay ? Intent::Call : Intent::Lay;
    if (!recentLay) return Intent::Lay;
  }
  const int v = rng.Range(0, 10);
  if (v == 0) return Intent::Pass;                                               // 1 in 10
  if (v % 2 == 0) return table.OthersLay(seat) ? Intent::Call : Intent::Lay;  // 4 in 10
  return Intent::Lay;                                                            // 5 in 10
}

// The intent among the seat's legal moves: a call needs another seat's lay, and nobody lays
// while a hand is empty (then it calls what it can, or passes).
inline Intent SettleIntent(const TableState& table, int seat, Intent intent) {
  const MoveSet legal = table.LegalMoves(seat);
  if (intent == Intent::Call && !legal.call) intent = Intent::Lay;
  if (intent == Intent::Lay && !legal.lay) intent = legal.call ? Intent::Call : Intent::Pass;
  return intent;
}

// Up to three draws from the hand; a card drawn twice counts once, so a lay may come out
// shorter. A round's first lay claims the rank of one of the chosen cards.
template <class Rng>
Move ChooseLay(const TableState& table, int seat, Rng& rng) {
  const CardList& hand = table.hands[static_cast<size_t>(seat)];
  const int draws = std::min(rng.Range(1, kComputerMaxLay + 1), hand.size());
  CardList chosen;
  for (int i = 0; i < draws; ++i) {
    const CardId card = hand[rng.Range(0, hand.size())];
    if (!chosen.contains(card)) chosen.push_back(card);
  }
  int rank = table.rank;
  if (rank == kNoRank && !chosen.empty()) rank = RankOf(chosen[rng.Range(0, chosen.size())]);
  return Move::Lay(seat, chosen, rank);
}

// Which of the called lay's cards (in the order they are offered) the computer turns over.
template <class Rng>
int ChoosePick(int offered, Rng& rng) {
  return rng.Range(0, std::min(offered, kMaxLay));
}

// A whole computer turn at once, for a simulation of the rules alone: the call turns over a card
// of the last lay in lay order.
template <class Rng>
Move ComputerMove(const TableState& table, int seat, const Watch& watch, Rng& rng) {
  switch (SettleIntent(table, seat, DecideIntent(table, seat, watch, rng))) {
    case Intent::Lay:
      return ChooseLay(table, seat, rng);
    case Intent::Call:
      return Move::Call(seat, table.lastLay[ChoosePick(table.lastLay.size(), rng)]);
    case Intent::Pass:
      break;
  }
  return Move::Pass(seat);
}

}  // namespace bluff::rules
