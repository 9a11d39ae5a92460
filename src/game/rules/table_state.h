#pragma once
// The rules of the table as one plain value: the seats' hands, lives and passes, the centre pile,
// the last lay and the round's claim, whose turn it is, the stakes and the winner. Every program
// holds the same value (the game, a simulator, a server) and changes it only through Apply, which
// refuses an illegal move with a reason and leaves the table as it was.
//
// Seats are numbered 0 to seats-1 the same way on every client (seat 0 acts first); nothing here
// knows which seat is the local player, where anything is drawn or how long anything takes.
//
// The fields are public so that a snapshot or a test can set up any position directly; Validate
// tells whether such a position is sound, and Parse refuses one that is not.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/rules/card_list.h"
#include "game/rules/events.h"
#include "game/rules/moves.h"

namespace bluff::rules {

enum class Phase : uint8_t {
  Deal,  // waiting for the shuffled pack
  Play,  // `turn` is to act
  Over,  // `winner` won
};

class TableState {
 public:
  explicit TableState(int seats = 2);

  int8_t seats = 2;
  Phase phase = Phase::Deal;
  int8_t turn = 0;
  int8_t winner = kNoSeat;
  bool wonByEmptyHand = false;

  std::array<CardList, kMaxSeats> hands{};
  std::array<int8_t, kMaxSeats> lives{};
  std::array<bool, kMaxSeats> out{};     // no lives left (or left the table): never acts again
  std::array<bool, kMaxSeats> passed{};  // passed since the last lay
  std::array<int32_t, kMaxSeats> stakes{};

  CardList stock;    // never dealt: with fewer than four seats part of the pack sits out
  CardList pile;     // the centre pile: every card laid in this round
  CardList discard;  // out of play: piles put away when everybody else passed
  CardList lastLay;  // the cards a call would turn over; part of the pile
  int8_t lastLaySeat = kNoSeat;
  int8_t rank = kNoRank;  // the round's claim; kNoRank until the round's first lay

  // --- reading ---------------------------------------------------------------------------------
  bool IsSeat(int seat) const { return seat >= 0 && seat < seats; }
  bool Over() const { return phase == Phase::Over; }
  int Pot() const;
  int SeatsWithLives() const;
  // The next seat after `seat` in turn order that is still in the game.
  int NextSeat(int seat) const;
  // Every hand at the table holds cards: nobody may lay while any hand is empty. Seats that are
  // out do not count.
  bool AllHandsHoldCards() const;
  // The last lay is there to be called (or passed) by `seat`.
  bool OthersLay(int seat) const { return !lastLay.empty() && lastLaySeat != seat; }
  // Whether the card turned over shows the round's claim (the layer told the truth).
  bool ShowsClaim(int uid) const { return RankOf(uid) == rank; }

  // --- moves -----------------------------------------------------------------------------------
  MoveSet LegalMoves(int seat) const;
  // Why the move is not allowed now, or null when it is.
  const char* Refusal(const Move& move) const;

  struct Result {
    const char* refused = nullptr;  // null: applied
    Events events;
    bool ok() const { return refused == nullptr; }
  };
  Result Apply(const Move& move);

  // --- text form and digest ----------------------------------------------------------------------
  // One line per field in a fixed order; Parse(ToText()) gives the same table back.
  std::string ToText() const;
  static std::optional<TableState> Parse(std::string_view text, std::string* error = nullptr);
  // 64-bit FNV-1a of the text form: two clients agree exactly when their digests do.
  uint64_t Digest() const;

  // A hand-made position (a snapshot) whose seat to act holds no cards: that seat began its turn
  // with an empty hand, so it has won, as Apply would have found.
  void SettleTurnStart();

  // What is unsound about a hand-made position (a card missing or twice, lives out of range, a
  // last lay outside the pile, ...), or null.
  const char* Validate() const;

  friend bool operator==(const TableState&, const TableState&) = default;

 private:
  void DealPack(const CardList& pack, Events& events);
  void Lay(const Move& move, Events& events);
  void Call(const Move& move, Events& events);
  void PassOrTimeOut(const Move& move, Events& events);
  void Leave(const Move& move, Events& events);
  // The round ends if every seat but one has passed (seats out of play count as passed).
  bool EveryoneElsePassed() const;
  void EndRound();
  void DiscardRound(Events& events);
  void BeginTurn(int seat, Events& events);
  void Win(int seat, bool emptyHand, Events& events);
  bool CheckLastSeatStanding(Events& events);
};

}  // namespace bluff::rules
