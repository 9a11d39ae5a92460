/*
 * Runs a match through three phases, Deal, Play and Over, by applying one move at a time. Apply
 * asks Refusal first and touches the table only when it returns null, so the handlers behind it
 * index seats and move cards without checking again. A handler changes the fields and appends
 * events in the order a view should show them. Unless the match ends or a seat leaves out of turn,
 * it finishes in BeginTurn, which also detects a win by empty hand. LegalMoves states the same
 * rules as Refusal for a whole seat, so the two must change together.
 */
#include "game/rules/table_state.h"

#include <algorithm>

namespace bluff::rules {
namespace {

Event Make(EventKind kind, int seat) {
  Event e;
  e.kind = kind;
  e.seat = static_cast<int8_t>(seat);
  return e;
}

}  // namespace

// Out-of-range counts are pulled to the nearest allowed one: 1 gives 2 seats, 7 gives 4.
TableState::TableState(int seatCount)
    : seats(static_cast<int8_t>(std::clamp(seatCount, 2, kMaxSeats))) {}

int TableState::Pot() const {
  int pot = 0;
  for (int s = 0; s < seats; ++s) pot += stakes[static_cast<size_t>(s)];
  return pot;
}

// Goes by the out flags, not the lives, so a handler must set `out` before it asks.
int TableState::SeatsWithLives() const {
  int n = 0;
  for (int s = 0; s < seats; ++s) n += out[static_cast<size_t>(s)] ? 0 : 1;
  return n;
}

// Walks forward with wrap-around past seats that are out: at four seats with seat 0 out, seat 3 is
// followed by seat 1. The last step tries the starting seat itself, which is also the answer when
// everyone is out.
int TableState::NextSeat(int seat) const {
  for (int step = 1; step <= seats; ++step) {
    const int next = (seat + step) % seats;
    if (!out[static_cast<size_t>(next)]) return next;
  }
  return seat;
}

bool TableState::AllHandsHoldCards() const {
  // A seat that left with an empty hand never acts again; counting it would bar every lay
  // for the rest of the match.
  for (int s = 0; s < seats; ++s)
    if (!out[static_cast<size_t>(s)] && hands[static_cast<size_t>(s)].empty()) return false;
  return true;
}

// Ends the match as BeginTurn would for a seat to act with an empty hand, but records no event. In
// any other position it changes nothing.
void TableState::SettleTurnStart() {
  if (phase != Phase::Play || !IsSeat(turn) || !hands[static_cast<size_t>(turn)].empty()) return;
  phase = Phase::Over;
  winner = turn;
  wonByEmptyHand = true;
}

MoveSet TableState::LegalMoves(int seat) const {
  MoveSet moves;
  // Before the deal the seat is not looked at, as a deal belongs to nobody.
  if (phase == Phase::Deal) {
    moves.deal = true;
    return moves;
  }
  if (phase != Phase::Play || !IsSeat(seat)) return moves;
  // Set before the turn test because a seat may leave at any time during play, while the other
  // moves need the turn.
  moves.leave = !out[static_cast<size_t>(seat)];
  if (seat != turn) return moves;
  moves.timeOut = true;
  if (AllHandsHoldCards()) {
    moves.lay = true;
    // A hand of four cards gives 4, a hand of ten gives 6.
    moves.maxLay = std::min(kMaxLay, hands[static_cast<size_t>(seat)].size());
    moves.claim = rank;
  }
  moves.call = OthersLay(seat);
  moves.pass = moves.call && !pile.empty();
  return moves;
}

// Returns null for a legal move and otherwise a string literal, which needs no freeing. The order
// matters: the seat is range-checked before it indexes an array, and leaving is settled before the
// turn test.
const char* TableState::Refusal(const Move& move) const {
  if (move.kind == MoveKind::Deal) {
    if (phase != Phase::Deal) return "the table is dealt already";
    if (!move.cards.full()) return "a deal needs the whole pack of 48 cards";
    // Comes before the duplicate test, which marks ids modulo 64 and would take 0 and 64 for the
    // same card. Together with the full count, the three tests prove that every card is there
    // once.
    for (CardId id : move.cards)
      if (!IsCard(id)) return "the pack names a card that does not exist";
    if (move.cards.has_duplicates()) return "the pack names a card twice";
    return nullptr;
  }
  if (phase == Phase::Deal) return "the table is not dealt yet";
  if (phase == Phase::Over) return "the match is over";
  if (!IsSeat(move.seat)) return "no such seat at this table";
  const auto seat = static_cast<size_t>(move.seat);
  if (move.kind == MoveKind::Leave) return out[seat] ? "that seat is out already" : nullptr;
  if (move.seat != turn) return "it is not that seat's turn";
  switch (move.kind) {
    case MoveKind::Lay: {
      if (move.cards.empty()) return "a lay needs at least one card";
      if (move.cards.size() > kMaxLay) return "a lay is at most six cards";
      if (move.cards.has_duplicates()) return "a lay names a card twice";
      for (CardId id : move.cards)
        if (!hands[seat].contains(id)) return "a laid card is not in the seat's hand";
      if (!AllHandsHoldCards()) return "nobody may lay while a hand is empty";
      // With no rank set the lay opens the round and may claim any of the six; afterwards the
      // claim is fixed until EndRound clears it.
      if (rank == kNoRank) {
        if (move.rank < 0 || move.rank >= kRankCount) return "the round's first lay must claim a rank";
      } else if (move.rank != rank) {
        return "a lay must claim the round's rank";
      }
      return nullptr;
    }
    case MoveKind::Call:
      if (!OthersLay(move.seat)) return "there is no lay of another seat to call";
      // Also refuses a call that never set its pick, since the default -1 matches no card.
      if (!lastLay.contains(move.pick)) return "the card turned over is not one of the last lay";
      return nullptr;
    case MoveKind::Pass:
      if (!OthersLay(move.seat) || pile.empty()) return "there is no lay of another seat to pass on";
      return nullptr;
    case MoveKind::TimeOut:
      return nullptr;
    default:
      return "unknown move";
  }
}

TableState::Result TableState::Apply(const Move& move) {
  Result result;
  result.refused = Refusal(move);
  if (!result.ok()) return result;
  switch (move.kind) {
    case MoveKind::Deal:
      DealPack(move.cards, result.events);
      break;
    case MoveKind::Lay:
      Lay(move, result.events);
      break;
    case MoveKind::Call:
      Call(move, result.events);
      break;
    case MoveKind::Pass:
    case MoveKind::TimeOut:
      PassOrTimeOut(move, result.events);
      break;
    case MoveKind::Leave:
      Leave(move, result.events);
      break;
  }
  return result;
}

void TableState::DealPack(const CardList& pack, Events& events) {
  for (auto& hand : hands) hand.clear();
  stock.clear();
  pile.clear();
  discard.clear();
  lastLay.clear();
  lastLaySeat = kNoSeat;
  rank = kNoRank;
  for (int i = 0; i < pack.size(); ++i) {
    // Card 25 goes to seat 25 / 12 = 2. At a table of three, cards 36 to 47 belong to no seat and
    // go to the stock.
    const int seat = i / kCardsPerHand;
    (seat < seats ? hands[static_cast<size_t>(seat)] : stock).push_back(pack[i]);
  }
  for (int s = 0; s < kMaxSeats; ++s) {
    lives[static_cast<size_t>(s)] = static_cast<int8_t>(s < seats ? kLivesPerSeat : 0);
    out[static_cast<size_t>(s)] = false;
    passed[static_cast<size_t>(s)] = false;
  }
  winner = kNoSeat;
  wonByEmptyHand = false;
  phase = Phase::Play;
  Event dealt = Make(EventKind::Dealt, kNoSeat);
  dealt.count = kCardsPerHand;
  events.push_back(dealt);
  BeginTurn(0, events);
}

void TableState::Lay(const Move& move, Events& events) {
  const int seat = move.seat;
  Event laid = Make(EventKind::Laid, seat);
  // Read before `rank` is overwritten below, or no lay would count as the round's first.
  laid.flag = rank == kNoRank;
  for (CardId id : move.cards) hands[static_cast<size_t>(seat)].erase(id);
  pile.append(move.cards);
  lastLay = move.cards;
  lastLaySeat = static_cast<int8_t>(seat);
  rank = move.rank;
  // A new lay asks everyone for an answer again, so passes on the earlier one no longer count.
  passed.fill(false);
  laid.rank = rank;
  laid.count = static_cast<uint8_t>(move.cards.size());
  events.push_back(laid);
  // A layer that has just emptied its hand has not won yet. The win waits for its next turn, which
  // gives the others the chance to call.
  BeginTurn(NextSeat(seat), events);
}

void TableState::Call(const Move& move, Events& events) {
  const int caller = move.seat;
  const int layer = lastLaySeat;
  // The one turned card decides, whatever the rest of the lay holds. Verdict and layer are read
  // here because EndRound clears the rank and the lay.
  const bool callerWasRight = !ShowsClaim(move.pick);
  const int loser = callerWasRight ? layer : caller;
  const auto l = static_cast<size_t>(loser);

  Event called = Make(EventKind::Called, caller);
  called.other = static_cast<int8_t>(layer);
  called.card = move.pick;
  called.rank = rank;
  called.count = static_cast<uint8_t>(lastLay.size());
  called.flag = callerWasRight;
  events.push_back(called);

  // A layer that has left the table already has 0 lives; the floor keeps it there, and the `out`
  // test below spares it a second SeatOut.
  lives[l] = static_cast<int8_t>(std::max(0, lives[l] - 1));
  Event lost = Make(EventKind::LifeLost, loser);
  lost.count = static_cast<uint8_t>(lives[l]);
  events.push_back(lost);

  Event taken = Make(EventKind::PileTaken, loser);
  taken.count = static_cast<uint8_t>(pile.size());
  // The pile must be counted and moved before EndRound empties it, or its cards would vanish from
  // the pack.
  hands[l].append(pile);
  EndRound();
  events.push_back(taken);

  if (lives[l] == 0 && !out[l]) {
    out[l] = true;
    events.push_back(Make(EventKind::SeatOut, loser));
  }
  if (CheckLastSeatStanding(events)) return;
  // The winner of the call begins the next round; a layer that has left is followed in turn
  // order by the next seat still in.
  const int first = callerWasRight ? caller : layer;
  // If the layer emptied its hand and the call was wrong, this turn begins with no cards and
  // BeginTurn declares the layer the winner.
  BeginTurn(out[static_cast<size_t>(first)] ? NextSeat(first) : first, events);
}

void TableState::PassOrTimeOut(const Move& move, Events& events) {
  const int seat = move.seat;
  Event passedEvent = Make(EventKind::Passed, seat);
  passedEvent.flag = move.kind == MoveKind::TimeOut;
  events.push_back(passedEvent);
  passed[static_cast<size_t>(seat)] = true;
  // At four seats, when seat 1 lays and 2, 3 and 0 pass, the third pass discards the round and
  // seat 1 opens the next one.
  if (EveryoneElsePassed()) DiscardRound(events);
  BeginTurn(NextSeat(seat), events);
}

void TableState::Leave(const Move& move, Events& events) {
  const auto seat = static_cast<size_t>(move.seat);
  lives[seat] = 0;
  out[seat] = true;
  events.push_back(Make(EventKind::Left, move.seat));
  events.push_back(Make(EventKind::SeatOut, move.seat));
  if (CheckLastSeatStanding(events)) return;
  // Somebody else is to act, so the round and the turn go on undisturbed.
  if (turn != move.seat) return;
  // Leaving on one's turn ends the round the way a pass would, or the last layer would be
  // handed the turn over its own lay.
  if (!pile.empty() && EveryoneElsePassed()) DiscardRound(events);
  BeginTurn(NextSeat(move.seat), events);
}

// A seat that is out counts as having passed, and once even if it did both. At four seats with one
// out, two passes make the three needed.
bool TableState::EveryoneElsePassed() const {
  int passes = 0;
  for (int s = 0; s < seats; ++s)
    passes += passed[static_cast<size_t>(s)] || out[static_cast<size_t>(s)] ? 1 : 0;
  return passes >= seats - 1;
}

// Forgets the pile without keeping its cards, so the caller must have moved them to a hand or the
// discard first.
void TableState::EndRound() {
  pile.clear();
  lastLay.clear();
  lastLaySeat = kNoSeat;
  rank = kNoRank;
  passed.fill(false);
}

void TableState::DiscardRound(Events& events) {
  Event discarded = Make(EventKind::RoundDiscarded, kNoSeat);
  discarded.count = static_cast<uint8_t>(pile.size());
  discard.append(pile);
  EndRound();
  events.push_back(discarded);
}

void TableState::BeginTurn(int seat, Events& events) {
  turn = static_cast<int8_t>(seat);
  // A seat that begins its turn with an empty hand has won.
  if (hands[static_cast<size_t>(seat)].empty()) return Win(seat, true, events);
  events.push_back(Make(EventKind::TurnBegan, seat));
}

void TableState::Win(int seat, bool emptyHand, Events& events) {
  phase = Phase::Over;
  winner = static_cast<int8_t>(seat);
  wonByEmptyHand = emptyHand;
  Event won = Make(EventKind::Won, seat);
  won.flag = emptyHand;
  events.push_back(won);
}

// Returns true once the match is decided, and the caller must then stop without beginning another
// turn. This win is flagged as not by empty hand.
bool TableState::CheckLastSeatStanding(Events& events) {
  if (SeatsWithLives() != 1) return false;
  for (int s = 0; s < seats; ++s)
    if (!out[static_cast<size_t>(s)]) Win(s, false, events);
  return true;
}

}  // namespace bluff::rules
