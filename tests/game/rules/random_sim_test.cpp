// Whole matches played on the table value alone through LegalMoves and Apply, by a player that
// picks uniformly among the allowed moves (with time-outs and seats leaving) and by the computer
// player, every step checked: the position is sound, the step keeps the rules' invariants, the
// events tell what changed, LegalMoves and Apply agree, a random illegal move is refused without
// a trace, the text form round-trips, a copy fed the same moves stays identical, and the match
// ends with one winner.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "game/rules/computer_policy.h"
#include "game/rules/invariants.h"
#include "random_play.h"

namespace bluff::rules::testing {
namespace {

constexpr int kMatchesPerCase = 300;
// Far above the longest match these seeds play (about 60 moves); a match still going then is a
// failure.
constexpr int kMoveBound = 1000;

enum class Player { Random, Computer };

struct SimCase {
  int seats;
  Player player;
};

void PrintTo(const SimCase& c, std::ostream* os) {
  *os << c.seats << " seats, " << (c.player == Player::Random ? "random" : "computer") << " player";
}

std::string Name(const ::testing::TestParamInfo<SimCase>& info) {
  return std::string(info.param.player == Player::Random ? "Random" : "Computer") +
         std::to_string(info.param.seats) + "Seats";
}

// A seat at the table other than `seat`.
int OtherSeat(const TableState& t, int seat, SeededRng& rng) {
  return (seat + rng.Range(1, t.seats)) % t.seats;
}

// A card of the pack that `cards` does not hold.
int CardOutside(const CardList& cards, SeededRng& rng) {
  int uid = rng.Range(0, kPackSize);
  while (cards.contains(uid)) uid = (uid + 1) % kPackSize;
  return uid;
}

// A move the table must refuse, of a random sort: a seat out of turn or not at the table, a card
// not in hand, the wrong claim, too many or no cards, a card twice, a call on no lay or of a card
// not in the last lay, a pass with nothing to pass on, a seat leaving twice, a second deal, a move
// of no known kind. Sorts that make no sense in the position are drawn again.
Move IllegalMove(const TableState& t, SeededRng& rng) {
  if (t.phase == Phase::Deal) {
    switch (rng.Range(0, 3)) {
      case 0:
        return Move::Pass(rng.Range(0, t.seats));
      case 1: {
        CardList pack = ShuffledPack(rng);
        CardList short_pack;
        for (int i = 0; i + 1 < pack.size(); ++i) short_pack.push_back(pack[i]);
        return Move::Deal(short_pack);
      }
      default: {
        CardList pack = ShuffledPack(rng);
        CardList twice;
        for (int i = 0; i + 1 < pack.size(); ++i) twice.push_back(pack[i]);
        twice.push_back(pack[0]);
        return Move::Deal(twice);
      }
    }
  }
  const int turn = t.turn;
  const CardList& hand = t.hands[static_cast<size_t>(turn)];
  const int claim = t.rank == kNoRank ? rng.Range(0, kRankCount) : t.rank;
  for (;;) {
    switch (rng.Range(0, 13)) {
      case 0: {  // a seat out of turn
        const int seat = OtherSeat(t, turn, rng);
        const CardList& own = t.hands[static_cast<size_t>(seat)];
        switch (rng.Range(0, 4)) {
          case 0:
            return Move::Lay(seat, RandomCards(own, rng.Range(1, kMaxLay + 1), rng), claim);
          case 1:
            return Move::Call(seat, t.lastLay.empty() ? 0 : t.lastLay[0]);
          case 2:
            return Move::Pass(seat);
          default:
            return Move::TimeOut(seat);
        }
      }
      case 1: {  // a seat that is not at the table
        constexpr int kNotSeats[] = {-1, -7, 4, 100};
        const int seat = rng.OneIn(2) ? t.seats : kNotSeats[rng.Range(0, 4)];
        return rng.OneIn(2) ? Move::Leave(seat) : Move::Pass(seat);
      }
      case 2: {  // a card not in the hand, among cards that are
        CardList cards = RandomCards(hand, rng.Range(0, kMaxLay), rng);
        cards.push_back(static_cast<CardId>(CardOutside(hand, rng)));
        return Move::Lay(turn, cards, claim);
      }
      case 3: {  // the wrong claim
        if (hand.empty()) break;
        int wrong = rng.Range(0, kRankCount - 1);
        if (t.rank == kNoRank)
          wrong = rng.OneIn(2) ? kNoRank : kRankCount + rng.Range(0, 50);
        else if (wrong >= t.rank)
          ++wrong;
        return Move::Lay(turn, RandomCards(hand, 1, rng), wrong);
      }
      case 4: {  // seven cards, from the hand while it has them
        CardList cards = RandomCards(hand, kMaxLay + 1, rng);
        while (cards.size() < kMaxLay + 1)
          cards.push_back(static_cast<CardId>(CardOutside(cards, rng)));
        return Move::Lay(turn, cards, claim);
      }
      case 5:
        return Move::Lay(turn, CardList{}, claim);
      case 6: {  // a card twice
        if (hand.empty()) break;
        CardList cards = RandomCards(hand, 1, rng);
        cards.push_back(cards[0]);
        return Move::Lay(turn, cards, claim);
      }
      case 7:  // a call of one's own lay (never the seat to act), or with no lay at all
        if (t.lastLay.empty()) return Move::Call(turn, rng.Range(0, kPackSize));
        return Move::Call(t.lastLaySeat, t.lastLay[0]);
      case 8:  // a call turning a card that is not in the last lay
        if (t.lastLay.empty()) break;
        return Move::Call(turn, rng.OneIn(4) ? -1 : CardOutside(t.lastLay, rng));
      case 9:
        if (!t.lastLay.empty()) break;
        return Move::Pass(turn);
      case 10:
        for (int s = 0; s < t.seats; ++s)
          if (t.out[static_cast<size_t>(s)]) return Move::Leave(s);
        break;
      case 11:
        return Move::Deal(ShuffledPack(rng));
      default: {
        Move m = Move::Pass(turn);
        m.kind = static_cast<MoveKind>(6 + rng.Range(0, 100));
        return m;
      }
    }
  }
}

void ExpectRefused(TableState& t, const Move& move) {
  const TableState before = t;
  const uint64_t digest = t.Digest();
  const TableState::Result result = t.Apply(move);
  ASSERT_FALSE(result.ok()) << "an illegal move was applied: kind " << static_cast<int>(move.kind)
                            << " seat " << int{move.seat};
  ASSERT_NE(std::string(result.refused), "");
  ASSERT_TRUE(result.events.empty());
  ASSERT_TRUE(t == before) << result.refused;
  ASSERT_EQ(t.Digest(), digest);
  const auto broken = CheckStep(before, move, result, t);
  ASSERT_FALSE(broken) << *broken;
}

void ExpectRoundTrip(const TableState& t) {
  const std::string text = t.ToText();
  std::string error;
  const std::optional<TableState> parsed = TableState::Parse(text, &error);
  ASSERT_TRUE(parsed) << error << "\n" << text;
  ASSERT_TRUE(*parsed == t) << text;
  ASSERT_EQ(parsed->ToText(), text);
}

// What LegalMoves offers is exactly what Apply accepts, probed with one move of each kind.
void ExpectMovesAgree(const TableState& t) {
  for (int s = 0; s < t.seats; ++s) {
    const MoveSet m = t.LegalMoves(s);
    ASSERT_EQ(m.leave, t.Refusal(Move::Leave(s)) == nullptr) << "seat " << s;
    if (s == t.turn) continue;
    ASSERT_FALSE(m.lay || m.call || m.pass || m.timeOut || m.deal) << "seat " << s;
  }
  const int turn = t.turn;
  const MoveSet m = t.LegalMoves(turn);
  const CardList& hand = t.hands[static_cast<size_t>(turn)];
  // A seat to act always has a real move, not only its clock running out.
  ASSERT_TRUE(m.lay || m.call) << t.ToText();
  ASSERT_NE(t.lastLaySeat, turn) << "the seat to act faces its own lay\n" << t.ToText();
  ASSERT_TRUE(m.timeOut);
  ASSERT_EQ(m.pass, t.Refusal(Move::Pass(turn)) == nullptr);
  ASSERT_EQ(m.timeOut, t.Refusal(Move::TimeOut(turn)) == nullptr);
  ASSERT_EQ(m.call, t.Refusal(Move::Call(turn, t.lastLay.empty() ? 0 : t.lastLay[0])) == nullptr);
  ASSERT_FALSE(hand.empty());
  const int claim = t.rank == kNoRank ? 0 : t.rank;
  ASSERT_EQ(m.lay, t.Refusal(Move::Lay(turn, CardList{hand[0]}, claim)) == nullptr);
  if (!m.lay) return;
  ASSERT_EQ(m.claim, t.rank);
  ASSERT_EQ(m.maxLay, std::min(kMaxLay, hand.size()));
  CardList most;
  for (int i = 0; i < m.maxLay; ++i) most.push_back(hand[i]);
  ASSERT_EQ(t.Refusal(Move::Lay(turn, most, claim)), nullptr);
  if (hand.size() > m.maxLay) {
    most.push_back(hand[m.maxLay]);
    ASSERT_NE(t.Refusal(Move::Lay(turn, most, claim)), nullptr);
  }
}

void ExpectEvent(const Event& e, EventKind kind, int seat) {
  ASSERT_EQ(e.kind, kind) << "seat " << int{e.seat};
  ASSERT_EQ(e.seat, seat) << "event kind " << static_cast<int>(kind);
}

// The events of an applied move match the move and the change of the table.
void ExpectEventsAgree(const TableState& before, const Move& move, const Events& events,
                       const TableState& after) {
  ASSERT_FALSE(events.empty());
  const Event& first = events[0];
  switch (move.kind) {
    case MoveKind::Deal:
      ExpectEvent(first, EventKind::Dealt, kNoSeat);
      ASSERT_EQ(first.count, kCardsPerHand);
      break;
    case MoveKind::Lay:
      ExpectEvent(first, EventKind::Laid, move.seat);
      ASSERT_EQ(first.count, move.cards.size());
      ASSERT_EQ(first.rank, move.rank);
      ASSERT_EQ(first.flag, before.rank == kNoRank);
      break;
    case MoveKind::Call: {
      ExpectEvent(first, EventKind::Called, move.seat);
      const bool right = RankOf(move.pick) != before.rank;
      ASSERT_EQ(first.other, before.lastLaySeat);
      ASSERT_EQ(first.card, move.pick);
      ASSERT_EQ(first.rank, before.rank);
      ASSERT_EQ(first.count, before.lastLay.size());
      ASSERT_EQ(first.flag, right);
      const int loser = right ? before.lastLaySeat : move.seat;
      ASSERT_GE(events.size(), 3);
      ExpectEvent(events[1], EventKind::LifeLost, loser);
      ASSERT_EQ(events[1].count, after.lives[static_cast<size_t>(loser)]);
      ExpectEvent(events[2], EventKind::PileTaken, loser);
      ASSERT_EQ(events[2].count, before.pile.size());
      ASSERT_EQ(after.hands[static_cast<size_t>(loser)].size(),
                before.hands[static_cast<size_t>(loser)].size() + before.pile.size());
      break;
    }
    case MoveKind::Pass:
    case MoveKind::TimeOut:
      ExpectEvent(first, EventKind::Passed, move.seat);
      ASSERT_EQ(first.flag, move.kind == MoveKind::TimeOut);
      break;
    case MoveKind::Leave:
      ExpectEvent(first, EventKind::Left, move.seat);
      ASSERT_GE(events.size(), 2);
      ExpectEvent(events[1], EventKind::SeatOut, move.seat);
      break;
  }
  int wins = 0;
  for (const Event& e : events) {
    wins += e.kind == EventKind::Won ? 1 : 0;
    if (e.kind == EventKind::RoundDiscarded) {
      ASSERT_EQ(e.count, after.discard.size() - before.discard.size());
    }
    if (e.kind == EventKind::SeatOut) {
      ASSERT_TRUE(after.out[static_cast<size_t>(e.seat)]);
    }
  }
  const Event& last = events[events.size() - 1];
  if (after.Over()) {
    ASSERT_EQ(wins, 1);
    ExpectEvent(last, EventKind::Won, after.winner);
    ASSERT_EQ(last.flag, after.wonByEmptyHand);
  } else if (move.kind != MoveKind::Leave || move.seat == before.turn) {
    ASSERT_EQ(wins, 0);
    ExpectEvent(last, EventKind::TurnBegan, after.turn);
  } else {
    ASSERT_EQ(wins, 0);
    ASSERT_FALSE(events.find(EventKind::TurnBegan)) << "a seat leaving out of turn moved the turn";
  }
}

void ExpectSameEvents(const Events& a, const Events& b) {
  ASSERT_EQ(a.size(), b.size());
  for (int i = 0; i < a.size(); ++i) ASSERT_TRUE(a[i] == b[i]) << "event " << i;
}

struct MatchOutcome {
  int moves = 0;
  uint64_t digest = 0;
  std::array<int, 16> eventKinds{};  // how often each kind of event happened
  bool wonByHand = false;
};

void PlayMatch(int seats, Player player, uint64_t seed, MatchOutcome& outcome) {
  SeededRng rng(seed);
  SeededRng illegal(seed ^ 0x9e3779b97f4a7c15ull);
  RandomPolicy policy;
  policy.timeOutOneIn = 25;
  policy.leaveOneIn = 200;
  Watch watch;
  watch.playerSeat = 0;

  TableState table(seats);
  TableState twin = table;  // fed the same moves, it must stay identical
  int wins = 0;
  while (!table.Over()) {
    ASSERT_LT(outcome.moves, kMoveBound) << "the match does not end";
    ASSERT_NO_FATAL_FAILURE(ExpectRefused(table, IllegalMove(table, illegal)));
    if (table.phase == Phase::Play) {
      ASSERT_NO_FATAL_FAILURE(ExpectMovesAgree(table)) << table.ToText();
    }

    Move move;
    if (table.phase == Phase::Deal)
      move = Move::Deal(ShuffledPack(rng));
    else if (player == Player::Computer)
      move = ComputerMove(table, table.turn, watch, rng);
    else
      move = RandomMove(table, policy, rng);

    const TableState before = table;
    const TableState::Result result = table.Apply(move);
    ++outcome.moves;
    ASSERT_TRUE(result.ok()) << result.refused << "\n" << before.ToText();
    const auto broken = CheckStep(before, move, result, table);
    ASSERT_FALSE(broken) << *broken << "\nbefore:\n"
                         << before.ToText() << "after:\n"
                         << table.ToText();
    const auto unsound = CheckPosition(table);
    ASSERT_FALSE(unsound) << *unsound;
    ASSERT_NO_FATAL_FAILURE(ExpectEventsAgree(before, move, result.events, table));
    ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(table));

    const TableState::Result twinResult = twin.Apply(move);
    ASSERT_NO_FATAL_FAILURE(ExpectSameEvents(result.events, twinResult.events));
    ASSERT_EQ(twin.Digest(), table.Digest());
    ASSERT_TRUE(twin == table);

    for (const Event& e : result.events) {
      ++outcome.eventKinds[static_cast<size_t>(e.kind)];
      wins += e.kind == EventKind::Won ? 1 : 0;
    }
  }
  ASSERT_EQ(wins, 1);
  ASSERT_TRUE(table.IsSeat(table.winner));
  ASSERT_FALSE(table.out[static_cast<size_t>(table.winner)]);
  if (table.wonByEmptyHand) {
    ASSERT_TRUE(table.hands[static_cast<size_t>(table.winner)].empty());
  } else {
    ASSERT_EQ(table.SeatsWithLives(), 1);
  }
  // Nothing moves a table whose match is over.
  ASSERT_NO_FATAL_FAILURE(ExpectRefused(table, Move::Pass(table.winner)));
  ASSERT_NO_FATAL_FAILURE(ExpectRefused(table, Move::Leave(table.winner)));
  ASSERT_NO_FATAL_FAILURE(ExpectRefused(table, Move::Deal(ShuffledPack(rng))));
  outcome.digest = table.Digest();
  outcome.wonByHand = table.wonByEmptyHand;
}

class RandomSimTest : public ::testing::TestWithParam<SimCase> {};

TEST_P(RandomSimTest, WholeMatchesKeepEveryRule) {
  const SimCase c = GetParam();
  std::array<int, 16> kinds{};
  int byHand = 0;
  for (int i = 0; i < kMatchesPerCase; ++i) {
    const uint64_t seed = 1000 * static_cast<uint64_t>(c.seats) + static_cast<uint64_t>(i);
    SCOPED_TRACE("seed " + std::to_string(seed));
    MatchOutcome outcome;
    PlayMatch(c.seats, c.player, seed, outcome);
    if (HasFatalFailure()) return;
    for (size_t k = 0; k < kinds.size(); ++k) kinds[k] += outcome.eventKinds[k];
    byHand += outcome.wonByHand ? 1 : 0;
    // The same seed plays the same match.
    if (i < 20) {
      MatchOutcome again;
      PlayMatch(c.seats, c.player, seed, again);
      if (HasFatalFailure()) return;
      EXPECT_EQ(again.moves, outcome.moves);
      EXPECT_EQ(again.digest, outcome.digest);
    }
  }
  // The matches reached every kind of event and both ways of winning; otherwise the checks
  // above saw too little of the rules.
  for (EventKind kind : {EventKind::Dealt, EventKind::Laid, EventKind::Called, EventKind::LifeLost,
                         EventKind::PileTaken, EventKind::SeatOut, EventKind::Passed,
                         EventKind::RoundDiscarded, EventKind::TurnBegan, EventKind::Won})
    EXPECT_GT(kinds[static_cast<size_t>(kind)], 0) << "event kind " << static_cast<int>(kind);
  if (c.player == Player::Random) {
    EXPECT_GT(kinds[static_cast<size_t>(EventKind::Left)], 0);
  }
  EXPECT_GT(byHand, 0);
  EXPECT_LT(byHand, kMatchesPerCase);
}

INSTANTIATE_TEST_SUITE_P(Rules, RandomSimTest,
                         ::testing::Values(SimCase{2, Player::Random}, SimCase{3, Player::Random},
                                           SimCase{4, Player::Random}, SimCase{2, Player::Computer},
                                           SimCase{3, Player::Computer},
                                           SimCase{4, Player::Computer}),
                         Name);

}  // namespace
}  // namespace bluff::rules::testing
