#pragma once
// What a move caused, in order, for a view to animate: a lay, a call's verdict, a life lost, the
// pile taken or put out of play, a seat out, the next turn, the winner.
#include <array>
#include <cstdint>

#include "game/rules/card_list.h"

namespace bluff::rules {

enum class EventKind : uint8_t {
  Dealt,          // seat: -, count: cards dealt to each seat
  Laid,           // seat laid count cards claiming rank; flag: the lay opened the round
  Called,         // seat called other's lay; card: the card turned; flag: the caller was right
  LifeLost,       // seat lost a life; count: lives left
  PileTaken,      // seat took the pile into hand; count: cards
  SeatOut,        // seat has no lives left (or left the table)
  Passed,         // seat passed; flag: it was a timeout
  Left,           // seat left the table
  RoundDiscarded, // everybody else passed: the pile (count cards) is out of play
  TurnBegan,      // seat is to act
  Won,            // seat won; flag: by emptying its hand (otherwise: last seat with lives)
};

struct Event {
  EventKind kind = EventKind::TurnBegan;
  int8_t seat = kNoSeat;
  int8_t other = kNoSeat;
  int8_t rank = kNoRank;
  int8_t card = -1;
  uint8_t count = 0;
  bool flag = false;

  friend bool operator==(const Event&, const Event&) = default;
};

// The events of one move; no move causes more than a handful.
class Events {
 public:
  static constexpr int kCapacity = 12;
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Event& operator[](int i) const { return items_[static_cast<size_t>(i)]; }
  const Event* begin() const { return items_.data(); }
  const Event* end() const { return items_.data() + count_; }
  void clear() { count_ = 0; }
  void push_back(const Event& e) {
    if (count_ < kCapacity) items_[static_cast<size_t>(count_++)] = e;
  }
  // The first event of a kind, or null.
  const Event* find(EventKind kind) const {
    for (const Event& e : *this)
      if (e.kind == kind) return &e;
    return nullptr;
  }

 private:
  std::array<Event, kCapacity> items_{};
  int count_ = 0;
};

}  // namespace bluff::rules
