// The table's canonical text form, its parser and its digest, and the soundness check of a
// position. The text is one "key value" line per field in a fixed order; card lists are uids each
// followed by a comma, "-" for none, the same way a lay travels between clients.
#include <charconv>
#include <vector>

#include "game/rules/table_state.h"

namespace bluff::rules {
namespace {

// The order must match Phase, because ToText uses the phase's number as the index and Parse casts
// the matching index back: "play" is found at 1 and becomes Phase::Play.
constexpr std::string_view kPhaseNames[] = {"deal", "play", "over"};

// Cards 3 and 17 come out as "3,17,". An empty list becomes "-" rather than nothing, so that it
// still counts as one word when Reader splits the line at its spaces. The order of the cards is
// kept, so two hands with the same cards in another order give different texts.
void PutList(std::string& out, const CardList& cards) {
  if (cards.empty()) {
    out += '-';
    return;
  }
  for (CardId id : cards) {
    out += std::to_string(id);
    out += ',';
  }
}

void PutSeat(std::string& out, int seat) {
  if (seat == kNoSeat)
    out += '-';
  else
    out += std::to_string(seat);
}

// Writes the first `seats` values and leaves out the rest, which Validate requires to be zero.
// Flags come out as 0 or 1, the two values Parse accepts for them.
template <class T>
void PutRow(std::string& out, std::string_view key, const std::array<T, kMaxSeats>& values,
            int seats) {
  out += key;
  for (int s = 0; s < seats; ++s) {
    out += ' ';
    out += std::to_string(static_cast<int>(values[static_cast<size_t>(s)]));
  }
  out += '\n';
}

// Reads the lines back in order; the first fault stops it with the line and the reason.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The words of the next line, which must start with `key`.
  bool Line(std::string_view key, std::vector<std::string_view>& words) {
    // Counted before the checks, so that a fault names the line being read, starting from 1, even
    // when that line is absent.
    ++line_;
    if (text_.empty()) return Fail("the text ends before \"" + std::string(key) + "\"");
    const size_t end = text_.find('\n');
    // A text cut off in the middle of its last line is refused here instead of being read as a
    // shorter value.
    if (end == std::string_view::npos) return Fail("the line does not end with a newline");
    std::string_view line = text_.substr(0, end);
    text_.remove_prefix(end + 1);
    words.clear();
    // Splits at single spaces. Two spaces in a row give an empty word, which the checks on key,
    // count or value then refuse, so each table has one accepted spelling. The words are views
    // into the caller's text and copy nothing.
    while (!line.empty()) {
      const size_t space = line.find(' ');
      words.push_back(line.substr(0, space));
      if (space == std::string_view::npos) break;
      line.remove_prefix(space + 1);
      if (line.empty()) return Fail("a trailing space");
    }
    if (words.empty() || words[0] != key) return Fail("expected \"" + std::string(key) + "\"");
    return true;
  }
  // Accepts one spelling per number: "7" passes, while "07", "+7", "-0", "7x" and an empty word
  // fail, as does a number too large for int. Without this, two different texts could stand for
  // the same table. The range includes both lo and hi.
  bool Int(std::string_view word, int lo, int hi, int& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || word.empty() ||
        (word.size() > 1 && word[0] == '0') || word[0] == '+' || word[0] == '-')
      return Fail("\"" + std::string(word) + "\" is not a number in canonical form");
    if (value < lo || value > hi)
      return Fail(std::to_string(value) + " is outside " + std::to_string(lo) + " to " +
                  std::to_string(hi));
    return true;
  }
  bool SeatOrNone(std::string_view word, int seats, int8_t& seat) {
    if (word == "-") {
      seat = kNoSeat;
      return true;
    }
    int value = 0;
    if (!Int(word, 0, seats - 1, value)) return false;
    seat = static_cast<int8_t>(value);
    return true;
  }
  bool List(std::string_view word, CardList& cards) {
    cards.clear();
    if (word == "-") return true;
    // The closing comma guarantees that the search in the loop below finds one. "3,17," yields
    // "3", leaves "17,", yields "17" and leaves nothing. A lone "," gives an empty word, which Int
    // refuses.
    if (word.empty() || word.back() != ',') return Fail("a card list ends with a comma");
    while (!word.empty()) {
      const size_t comma = word.find(',');
      int uid = 0;
      if (!Int(word.substr(0, comma), 0, kPackSize - 1, uid)) return false;
      // Repeated cards are not noticed here but later in Place, so a list of repeats can grow
      // until this check stops it.
      if (cards.full()) return Fail("more than 48 cards in a list");
      cards.push_back(static_cast<CardId>(uid));
      word.remove_prefix(comma + 1);
    }
    return true;
  }
  // Every card of the pack lies in exactly one place: the first card met twice, or missing once
  // the last place is read, is blamed on that line.
  bool Place(const CardList& cards) {
    for (CardId id : cards) {
      // Each card has its own bit in placed_, which carries over from one list to the next: card 5
      // sets bit 32, and meeting 5 again in another hand finds that bit set. The ids come from
      // List, which keeps them below kPackSize, so the shift stays within 64 bits.
      const uint64_t bit = uint64_t{1} << id;
      if (placed_ & bit) return Fail("card " + std::to_string(id) + " is in two places");
      placed_ |= bit;
    }
    return true;
  }
  bool AllPlaced() {
    for (int uid = 0; uid < kPackSize; ++uid)
      if (!(placed_ & (uint64_t{1} << uid)))
        return Fail("card " + std::to_string(uid) + " of the pack is missing");
    return true;
  }
  // The count includes the key, so the message takes one off: a line that needs two words is
  // reported as expecting 1 value.
  bool Words(const std::vector<std::string_view>& words, size_t count) {
    if (words.size() == count) return true;
    return Fail("expected " + std::to_string(count - 1) + " values");
  }
  bool AtEnd() {
    if (text_.empty()) return true;
    // Moves on to the surplus line, since the counter still stands at the last line that was read.
    ++line_;
    return Fail("more text after the last field");
  }
  // Keeps the first fault and returns false in any case, so callers can return its result directly
  // or use it inside a condition.
  bool Fail(const std::string& why) {
    if (error_.empty()) error_ = "line " + std::to_string(line_) + ": " + why;
    return false;
  }
  const std::string& error() const { return error_; }

 private:
  std::string_view text_;
  int line_ = 0;
  std::string error_;
  uint64_t placed_ = 0;
};

// Reads one value per seat after the key. The bounds must fit T, because the cast narrows without
// a check of its own; entries past `seats` keep what they held.
template <class T>
bool ReadRow(Reader& in, std::string_view key, int seats, int lo, int hi,
             std::array<T, kMaxSeats>& values) {
  std::vector<std::string_view> words;
  if (!in.Line(key, words) || !in.Words(words, static_cast<size_t>(seats) + 1)) return false;
  for (int s = 0; s < seats; ++s) {
    int value = 0;
    if (!in.Int(words[static_cast<size_t>(s) + 1], lo, hi, value)) return false;
    values[static_cast<size_t>(s)] = static_cast<T>(value);
  }
  return true;
}

// The order of the conditions matters: the word count is checked before words[1] is touched, and
// the list is read before its cards are marked as placed.
bool ReadPlace(Reader& in, std::string_view key, CardList& cards) {
  std::vector<std::string_view> words;
  return in.Line(key, words) && in.Words(words, 2) && in.List(words[1], cards) && in.Place(cards);
}

}  // namespace

// Parse expects these lines in exactly this order and Digest hashes them, so a new, moved or
// respelled field has to change here and in Parse together, and it changes the digest of positions
// that have not changed.
std::string TableState::ToText() const {
  std::string text;
  text.reserve(512);
  text += "seats " + std::to_string(seats) + "\n";
  text += "phase ";
  text += kPhaseNames[static_cast<size_t>(phase)];
  text += "\nturn " + std::to_string(turn) + "\nwinner ";
  PutSeat(text, winner);
  // The third word exists only with a winner, so Parse tells the two forms apart by their word
  // count.
  if (winner != kNoSeat) text += wonByEmptyHand ? " hand" : " lives";
  text += '\n';
  PutRow(text, "lives", lives, seats);
  PutRow(text, "out", out, seats);
  PutRow(text, "passed", passed, seats);
  PutRow(text, "stakes", stakes, seats);
  for (int s = 0; s < seats; ++s) {
    text += "hand " + std::to_string(s) + " ";
    PutList(text, hands[static_cast<size_t>(s)]);
    text += '\n';
  }
  const std::pair<std::string_view, const CardList*> lists[] = {
      {"stock ", &stock}, {"pile ", &pile}, {"discard ", &discard}};
  for (const auto& [key, list] : lists) {
    text += key;
    PutList(text, *list);
    text += '\n';
  }
  text += "lay ";
  PutSeat(text, lastLaySeat);
  text += ' ';
  PutList(text, lastLay);
  text += "\nrank ";
  text += rank == kNoRank ? std::string_view("-") : RankName(rank);
  text += '\n';
  return text;
}

// Reads in the order ToText writes and stops at the first fault. Reader's faults carry a line
// number, while those from Validate at the end do not. On success *error is left as it was.
std::optional<TableState> TableState::Parse(std::string_view text, std::string* error) {
  Reader in(text);
  std::vector<std::string_view> words;
  auto fail = [&]() -> std::optional<TableState> {
    if (error) *error = in.error();
    return std::nullopt;
  };
  int seats = 0;
  // The seat count has to be known first, since it fixes how many values each row holds and how
  // many hand lines follow.
  if (!in.Line("seats", words) || !in.Words(words, 2) || !in.Int(words[1], 2, kMaxSeats, seats))
    return fail();
  TableState t(seats);
  if (!in.Line("phase", words) || !in.Words(words, 2)) return fail();
  bool known = false;
  for (size_t p = 0; p < std::size(kPhaseNames); ++p)
    if (words[1] == kPhaseNames[p]) {
      t.phase = static_cast<Phase>(p);
      known = true;
    }
  // Fail returns false, so its negation holds; the call sits in the condition to record the reason
  // before fail() copies it out.
  if (!known && !in.Fail("unknown phase \"" + std::string(words[1]) + "\"")) return fail();
  int turn = 0;
  if (!in.Line("turn", words) || !in.Words(words, 2) || !in.Int(words[1], 0, seats - 1, turn))
    return fail();
  t.turn = static_cast<int8_t>(turn);
  if (!in.Line("winner", words)) return fail();
  if (words.size() == 2 && words[1] == "-") {
    t.winner = kNoSeat;
  } else {
    // "winner - hand" has three words and gets through this line with kNoSeat; the next check
    // refuses it.
    if (!in.Words(words, 3) || !in.SeatOrNone(words[1], seats, t.winner)) return fail();
    if (t.winner == kNoSeat || (words[2] != "hand" && words[2] != "lives")) {
      in.Fail("a winner is a seat followed by \"hand\" or \"lives\"");
      return fail();
    }
    t.wonByEmptyHand = words[2] == "hand";
  }
  std::array<int, kMaxSeats> outFlags{}, passedFlags{};
  if (!ReadRow(in, "lives", seats, 0, kLivesPerSeat, t.lives) ||
      !ReadRow(in, "out", seats, 0, 1, outFlags) ||
      !ReadRow(in, "passed", seats, 0, 1, passedFlags) ||
      !ReadRow(in, "stakes", seats, 0, 1'000'000'000, t.stakes))
    return fail();
  for (int s = 0; s < seats; ++s) {
    t.out[static_cast<size_t>(s)] = outFlags[static_cast<size_t>(s)] != 0;
    t.passed[static_cast<size_t>(s)] = passedFlags[static_cast<size_t>(s)] != 0;
  }
  for (int s = 0; s < seats; ++s) {
    int seat = 0;
    // The range s to s lets through just the expected number, so the hands must come in seat order
    // with none skipped or repeated.
    if (!in.Line("hand", words) || !in.Words(words, 3) || !in.Int(words[1], s, s, seat) ||
        !in.List(words[2], t.hands[static_cast<size_t>(s)]) ||
        !in.Place(t.hands[static_cast<size_t>(s)]))
      return fail();
  }
  // AllPlaced has to wait until the discard is read, the last place a card can lie. Before the
  // deal no card is anywhere, so it is not asked then.
  if (!ReadPlace(in, "stock", t.stock) || !ReadPlace(in, "pile", t.pile) ||
      !ReadPlace(in, "discard", t.discard) || (t.phase != Phase::Deal && !in.AllPlaced()))
    return fail();
  // The lay is read with List and not placed, because its cards already count as part of the pile
  // and would otherwise be reported as lying in two places.
  if (!in.Line("lay", words) || !in.Words(words, 3) ||
      !in.SeatOrNone(words[1], seats, t.lastLaySeat) || !in.List(words[2], t.lastLay))
    return fail();
  for (CardId id : t.lastLay) {
    // Validate tests this too, but here the fault still gets its line number.
    if (t.pile.contains(id)) continue;
    in.Fail("card " + std::to_string(id) + " of the last lay is not in the pile");
    return fail();
  }
  if (!in.Line("rank", words) || !in.Words(words, 2)) return fail();
  t.rank = static_cast<int8_t>(words[1] == "-" ? kNoRank : ParseRank(words[1]));
  if (words[1] != "-" && t.rank == kNoRank && !in.Fail("unknown rank")) return fail();
  if (!in.AtEnd()) return fail();
  // Catches what no single line shows, such as a turn given to a seat that is out.
  if (const char* unsound = t.Validate()) {
    if (error) *error = unsound;
    return std::nullopt;
  }
  return t;
}

uint64_t TableState::Digest() const {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : ToText()) {
    // The cast keeps a char with its top bit set from being sign-extended into the upper bits on
    // platforms where char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// The seat count is checked first because the loops below index by it. The deal phase returns
// early, since the counts that follow hold only once the pack is dealt. The reasons are string
// literals, so the caller frees nothing.
const char* TableState::Validate() const {
  if (seats < 2 || seats > kMaxSeats) return "a table has two to four seats";
  for (int s = seats; s < kMaxSeats; ++s) {
    const auto i = static_cast<size_t>(s);
    // ToText leaves these seats out but operator== compares them, so a leftover value would make
    // two tables with the same text and digest unequal.
    if (!hands[i].empty() || lives[i] != 0 || out[i] || passed[i] || stakes[i] != 0)
      return "a seat beyond the table's seats holds something";
  }
  for (int s = 0; s < seats; ++s) {
    const auto i = static_cast<size_t>(s);
    if (lives[i] < 0 || lives[i] > kLivesPerSeat) return "lives are 0 to 3";
    if (stakes[i] < 0) return "a stake is never negative";
    if (phase != Phase::Deal && out[i] != (lives[i] == 0))
      return "a seat is out exactly when it has no lives";
  }
  if (phase == Phase::Deal) {
    if (winner != kNoSeat || wonByEmptyHand) return "a winner before the deal";
    for (int s = 0; s < seats; ++s)
      if (!hands[static_cast<size_t>(s)].empty()) return "cards in a hand before the deal";
    if (!stock.empty() || !pile.empty() || !discard.empty() || !lastLay.empty())
      return "cards on the table before the deal";
    return nullptr;
  }
  uint64_t seen = 0;
  int cards = 0;
  auto place = [&](const CardList& list) {
    for (CardId id : list) {
      // Tested before the shift, which is undefined for an id that is negative or 64 and above.
      if (!IsCard(id)) return false;
      const uint64_t bit = uint64_t{1} << id;
      if (seen & bit) return false;
      seen |= bit;
      ++cards;
    }
    return true;
  };
  for (int s = 0; s < seats; ++s)
    if (!place(hands[static_cast<size_t>(s)])) return "a card is in two places";
  if (!place(stock) || !place(pile) || !place(discard)) return "a card is in two places";
  // No card has been met twice by now, so a full count means that the whole pack is present.
  if (cards != kPackSize) return "a card of the pack is missing";
  // The stock never gains or loses cards after the deal, so its size follows from the number of
  // seats alone.
  if (stock.size() != kPackSize - kCardsPerHand * seats)
    return "the undealt cards are not the ones left over by the deal";
  if (lastLay.size() > kMaxLay) return "a lay is at most six cards";
  for (CardId id : lastLay)
    if (!pile.contains(id)) return "the last lay is not in the pile";
  // The loop above would accept the same pile card named twice, and Parse does not look for
  // repeats in the lay either.
  if (lastLay.has_duplicates()) return "the last lay names a card twice";
  if (lastLay.empty() != (lastLaySeat == kNoSeat)) return "a last lay without its seat";
  if (lastLaySeat != kNoSeat && !IsSeat(lastLaySeat)) return "the last lay's seat is not at the table";
  // Pile, claim and last lay stand or fall together: a pile needs a rank and a last lay, and a
  // last lay needs a pile to lie in.
  if (pile.empty() != (rank == kNoRank)) return "a claim without a pile, or a pile without one";
  if (!pile.empty() && lastLay.empty()) return "a pile without its last lay";
  if (phase == Phase::Play) {
    if (winner != kNoSeat || wonByEmptyHand) return "a winner while the match goes on";
    if (!IsSeat(turn) || out[static_cast<size_t>(turn)]) return "the seat to act is out";
    if (SeatsWithLives() < 2) return "a match goes on with fewer than two seats in it";
  } else if (!IsSeat(winner)) {
    return "a match over without a winner";
  }
  return nullptr;
}

}  // namespace bluff::rules
