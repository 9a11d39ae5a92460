#pragma once
// The closed set of moves at a table. A move names who makes it; the table decides whether it is
// legal and what it causes. Timing is not a move: the program around the table decides when a
// move happens (a tap, a computer's delay, a message, a timer running out).
#include <cstdint>

#include "game/rules/card_list.h"

namespace bluff::rules {

enum class MoveKind : uint8_t {
  Deal,     // the shuffled pack: seat k is dealt cards 12k to 12k+11 of it
  Lay,      // one to six cards of the mover's hand, face down, as cards of `rank`
  Call,     // "Open" on the last lay of another seat, turning over the card `pick`
  Pass,     // let the last lay stand
  TimeOut,  // the mover's turn ran out of time: counts as a pass
  Leave,    // the mover leaves the table: out of lives, its cards stay with it
};

struct Move {
  MoveKind kind = MoveKind::Pass;
  int8_t seat = kNoSeat;
  // Lay: the claim. A round's first lay names it; later lays in the round must repeat it.
  int8_t rank = kNoRank;
  // Call: the uid of the card the caller turns over; one of the last lay's.
  int8_t pick = -1;
  CardList cards;  // Lay: the cards, in lay order. Deal: the pack, first card first.

  static Move Deal(const CardList& pack) {
    Move m;
    m.kind = MoveKind::Deal;
    m.cards = pack;
    return m;
  }
  static Move Lay(int seat, const CardList& cards, int rank) {
    Move m = Of(MoveKind::Lay, seat);
    m.cards = cards;
    m.rank = static_cast<int8_t>(rank);
    return m;
  }
  static Move Call(int seat, int pick) {
    Move m = Of(MoveKind::Call, seat);
    m.pick = static_cast<int8_t>(pick);
    return m;
  }
  static Move Pass(int seat) { return Of(MoveKind::Pass, seat); }
  static Move TimeOut(int seat) { return Of(MoveKind::TimeOut, seat); }
  static Move Leave(int seat) { return Of(MoveKind::Leave, seat); }

 private:
  static Move Of(MoveKind kind, int seat) {
    Move m;
    m.kind = kind;
    m.seat = static_cast<int8_t>(seat);
    return m;
  }
};

// What one seat may do now. Lays are too many to list (any one to six cards of a hand), so the
// set says how: up to `maxLay` of the seat's cards, claiming `claim` (kNoRank: any rank, the
// round is new). A call may turn over any card of the table's last lay.
struct MoveSet {
  bool deal = false;
  bool lay = false;
  int maxLay = 0;
  int claim = kNoRank;
  bool call = false;
  bool pass = false;
  bool timeOut = false;
  bool leave = false;

  bool any() const { return deal || lay || call || pass || timeOut || leave; }
};

}  // namespace bluff::rules
