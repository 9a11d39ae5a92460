/*
 * Turns a table snapshot into text and back. FormatSnapshot writes the fields in one fixed order
 * and ParseSnapshot reads them by position, checking in stages: size and field count, each value
 * through Reader, the card lists against each other in CardsAreSound, then an enclosed table
 * through Validate and TableAgrees. Later stages lean on earlier ones: the card masks need uids
 * within the pack, and indexing by seat needs seats within the table. TableFromFields builds a
 * rules table from the listed fields and does no checking of its own, so it needs a snapshot that
 * has been through the parser.
 */
#include "game/table/snapshot_text.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "game/common/base64.h"

namespace bluff {
namespace {

// A name's position is its field number, used by the writer, the parser and HandFieldUsed alike.
// Moving or inserting an entry changes the text format and shifts all those numbers.
constexpr std::array<std::string_view, 16> kFieldNames = {
    "Turn",          "CurrentTurn", "OpenCardsTurn",   "Timer",        "Player1Hand",
    "Player2Hand",   "Player3Hand", "Player4Hand",     "CenterCards",  "OpenCards",
    "DeckCards",     "GameState",   "RoundBluffValue", "HandleBluffs", "HandlePasses",
    "HandleTimeouts"};
constexpr std::string_view kTableField = "Table";
constexpr int kFirstHandField = 4;
// The parser refuses a higher state number, so a state added after OnOpenCard needs this bound
// moved.
constexpr int kLastGameState = static_cast<int>(GameState::OnOpenCard);
constexpr int kMaxTimer = static_cast<int>(kTurnTime);
// One bit for each uid, so the pack must stay below 64 cards for the shift to be valid.
constexpr uint64_t kWholePack = (uint64_t{1} << kPackSize) - 1;

// Turns a list into a set, which makes overlap and equality single operations. Order and
// duplicates are lost, so Reader::List has to catch a repeated card beforehand.
uint64_t MaskOf(const rules::CardList& cards) {
  uint64_t mask = 0;
  for (rules::CardId id : cards) mask |= uint64_t{1} << id;
  return mask;
}

void PutList(std::string& out, const rules::CardList& cards) {
  for (rules::CardId id : cards) {
    out += std::to_string(id);
    out += ',';
  }
}

// The spelling must match what Reader::Bool accepts, capitals included.
std::string_view Flag(bool on) {
  return on ? "True" : "False";
}

// Empty pieces are kept, and there is at least one piece even for empty text: "a::b" gives "a", ""
// and "b". The pieces are views into the caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const size_t end = text.find(at);
    pieces.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

// Reads the fields in order; the first fault stops it with the field's name and the reason.
class Reader {
 public:
  explicit Reader(int seats) : seats_(seats) {}

  // Returns false so that a check can report and leave in one statement.
  bool Fail(std::string_view field, const std::string& why) {
    error = "\"" + std::string(field) + "\": " + why;
    return false;
  }

  // A whole number in canonical form (no sign but a leading "-", no leading zero).
  bool Int(std::string_view field, std::string_view word, int lo, int hi, int& value) {
    const bool negative = !word.empty() && word[0] == '-';
    const std::string_view digits = negative ? word.substr(1) : word;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Each number has just one accepted spelling: "007", "-0", "+5" and "12x" all fail, as does a
    // number too big for int.
    if (digits.empty() || ec != std::errc() || end != word.data() + word.size() ||
        (digits.size() > 1 && digits[0] == '0') || digits[0] == '+' || digits[0] == '-' ||
        (negative && value == 0))
      return Fail(field, "\"" + std::string(word) + "\" is not a number");
    // By now value is already overwritten, even if the range check fails; the parser drops the
    // whole snapshot in that case.
    if (value < lo || value > hi)
      return Fail(field, std::to_string(value) + " is outside " + std::to_string(lo) + " to " +
                             std::to_string(hi));
    return true;
  }
  // With orNone false, a table of two takes only seats 0 and 1. With orNone true, Turn::Other is
  // accepted as well, for fields where no seat may apply.
  bool Seat(std::string_view field, std::string_view word, bool orNone, Turn& seat) {
    int value = 0;
    const int none = ToInt(Turn::Other);
    if (!Int(field, word, 0, none, value)) return false;
    if (value >= seats_ && !(orNone && value == none))
      return Fail(field, "seat " + std::to_string(value) + " is not at a table of " +
                             std::to_string(seats_));
    seat = static_cast<Turn>(value);
    return true;
  }
  bool Bool(std::string_view field, std::string_view word, bool& value) {
    if (word != "True" && word != "False")
      return Fail(field, "\"" + std::string(word) + "\" is neither True nor False");
    value = word == "True";
    return true;
  }
  bool List(std::string_view field, std::string_view word, rules::CardList& cards) {
    cards.clear();
    if (word.empty()) return true;
    if (word.back() != ',') return Fail(field, "the card list does not end with \",\"");
    // The closing comma goes first, or Split would yield an empty last item: "3,17," becomes
    // "3,17" and then 3 and 17. A lone "," still fails, because its one item is empty.
    word.remove_suffix(1);
    uint64_t seen = 0;
    for (std::string_view item : Split(word, ',')) {
      int uid = 0;
      // The range check must come before the shift below, which needs a uid that fits the mask.
      if (!Int(field, item, 0, kPackSize - 1, uid)) return false;
      const uint64_t bit = uint64_t{1} << uid;
      // Catches repeats within this one list; cards shared between lists are left to
      // CardsAreSound.
      if (seen & bit) return Fail(field, "card " + std::to_string(uid) + " is listed twice");
      seen |= bit;
      cards.push_back(static_cast<rules::CardId>(uid));
    }
    return true;
  }
  // The pieces of a field after its name, which must be `count`.
  bool Pieces(std::string_view field, std::string_view text, std::string_view name, size_t count,
              std::vector<std::string_view>& pieces) {
    // "Timer:12" gives the name and one value. "OpenCards:" also gives one value, an empty one, so
    // an empty list still counts as present. Callers may index up to count once this returns true.
    pieces = Split(text, ':');
    if (pieces[0] != name) return Fail(field, "the field is missing or out of place");
    pieces.erase(pieces.begin());
    if (pieces.size() != count)
      return Fail(field, std::to_string(pieces.size()) + " values where " + std::to_string(count) +
                             " belong");
    return true;
  }

  std::string error;

 private:
  int seats_;
};

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// The listed cards: every card once, each hand apart from the others, the last lay in the
// centre; only a lay that waits for its claim lies in the centre and still in its hand.
bool CardsAreSound(const Snapshot& s, std::string* error) {
  // Gathers the hands one by one; a bit already set belongs to an earlier hand.
  uint64_t hands = 0;
  for (const auto& hand : s.hands) {
    if (!hand) continue;
    const uint64_t mask = MaskOf(hand->cards);
    if (hands & mask) return Fail(error, "a card is in two hands");
    hands |= mask;
  }
  const uint64_t center = MaskOf(s.center), open = MaskOf(s.open), deck = MaskOf(s.deck);
  if (deck & (hands | center)) return Fail(error, "a card of the deck is listed elsewhere too");
  if ((open & ~center) != 0) return Fail(error, "a card of the last lay is not in the centre");
  if (s.open.size() > kMaxLay) return Fail(error, "the last lay holds more than six cards");
  if (!s.open.empty() && s.openCardsTurn == Turn::Other)
    return Fail(error, "the last lay has no seat");
  // Checked as a union: together with the overlap checks it places each card of the pack in the
  // deck, a hand or the centre.
  if ((hands | center | deck) != kWholePack) return Fail(error, "a card of the pack is missing");
  // Normally empty. While a lay waits for its claim it must equal that lay: with 3, 9 and 20 in
  // the centre and 9 and 20 just laid, only 9 and 20 may also be in a hand.
  const uint64_t both = center & hands;
  if (both == 0) return true;
  if (!s.LayAwaitsClaim() || both != open)
    return Fail(error, "a card is in a hand and in the centre");
  // The overlap alone does not tell whose hand it is; the waiting cards must all be in the hand of
  // the seat named by openCardsTurn.
  for (const auto& hand : s.hands)
    if (hand && hand->seat == s.openCardsTurn && (MaskOf(hand->cards) & open) == open) return true;
  return Fail(error, "the lay that waits for its claim is not in its layer's hand");
}

// The sender's whole table must be the one the fields describe.
bool TableAgrees(const Snapshot& s, const rules::TableState& table, int seats, std::string* error) {
  // Compared first, since the listed seats were checked against seats and are used below to index
  // the table's arrays.
  if (table.seats != seats) return Fail(error, "the table has another seat count");
  if (table.phase == rules::Phase::Deal) return Fail(error, "the table is not dealt");
  uint64_t pending = 0;
  for (const auto& hand : s.hands) {
    if (!hand) continue;
    const size_t seat = static_cast<size_t>(ToInt(hand->seat));
    // Compared as sets, so a different card order within a hand is no disagreement.
    if (MaskOf(table.hands[seat]) != MaskOf(hand->cards))
      return Fail(error, "the table's hand of seat " + std::to_string(seat) + " differs");
    if (table.lives[seat] != hand->lives)
      return Fail(error, "the table's lives of seat " + std::to_string(seat) + " differ");
    // Collects the cards of a waiting lay, which the fields show in the centre but the table still
    // counts as in hand.
    pending |= MaskOf(hand->cards) & MaskOf(s.center);
  }
  // Outside the Play phase the two turns are not compared.
  if (table.phase == rules::Phase::Play && table.turn != ToInt(s.currentTurn))
    return Fail(error, "the table's turn differs");
  // The waiting cards are taken out of the centre first, because they are not yet in the table's
  // pile.
  if (MaskOf(table.pile) != (MaskOf(s.center) & ~pending))
    return Fail(error, "the table's pile differs");
  // The deck field does not tell undealt cards from discarded ones, so only their union can be
  // compared.
  if ((MaskOf(table.stock) | MaskOf(table.discard)) != MaskOf(s.deck))
    return Fail(error, "the table's deck differs");
  // A table without a claim passes whatever the field says.
  if (table.rank != rules::kNoRank && rules::RankName(table.rank) != s.roundBluffValue)
    return Fail(error, "the table's claim differs");
  return true;
}

}  // namespace

// For two, three and four seats exactly that many fields are used. As the parser also refuses a
// seat listed twice, each seat then has one hand.
bool HandFieldUsed(int field, int seats) {
  switch (field) {
    case 4:
      return true;
    case 5:
    case 7:
      return seats >= 3;
    case 6:
      return seats != 3;
    default:
      return false;
  }
}

std::string FormatSnapshot(const Snapshot& s) {
  std::string out;
  // Nothing is escaped, so content must hold no "%", and ":" only between sub-values. Views of
  // temporaries are fine here, as they are copied before the call ends.
  auto put = [&out](std::string_view name, std::string_view content) {
    out += name;
    out += ':';
    out += content;
    out += '%';
  };
  auto seat = [](Turn turn) { return std::to_string(ToInt(turn)); };
  auto list = [](const rules::CardList& cards) {
    std::string text;
    PutList(text, cards);
    return text;
  };
  put(kFieldNames[0], seat(s.sender));
  put(kFieldNames[1], seat(s.currentTurn));
  put(kFieldNames[2], seat(s.openCardsTurn));
  put(kFieldNames[3], std::to_string(s.timer));
  for (size_t k = 0; k < s.hands.size(); ++k) {
    const auto& hand = s.hands[k];
    // Cards 3 and 17 at seat 1 with 1 life give "3,17,:1:1" after the name; an absent hand leaves
    // the content empty but keeps the field, so later fields stay in place.
    put(kFieldNames[static_cast<size_t>(kFirstHandField) + k],
        hand ? list(hand->cards) + ':' + seat(hand->seat) + ':' + std::to_string(hand->lives)
             : std::string());
  }
  put(kFieldNames[8], list(s.center));
  put(kFieldNames[9], list(s.open));
  put(kFieldNames[10], list(s.deck));
  put(kFieldNames[11], std::to_string(static_cast<int>(s.gameState)));
  put(kFieldNames[12], s.roundBluffValue);
  put(kFieldNames[13], Flag(s.handleBluffs));
  put(kFieldNames[14], std::string(Flag(s.handlePasses)) + ':' + seat(s.passedTurn));
  put(kFieldNames[15], std::string(Flag(s.handleTimeouts)) + ':' + seat(s.timeoutTurn));
  if (s.table) put(kTableField, base64::Encode(s.table->ToText()));
  return out;
}

std::optional<Snapshot> ParseSnapshot(std::string_view text, int seats, std::string* error) {
  if (seats < 2 || seats > rules::kMaxSeats) {
    Fail(error, "no table of " + std::to_string(seats) + " seats");
    return std::nullopt;
  }
  // Tested before any splitting, so an oversized text costs no work.
  if (text.size() > kMaxSnapshotBytes) {
    Fail(error, "the text is " + std::to_string(text.size()) + " bytes long");
    return std::nullopt;
  }
  if (text.empty() || text.back() != '%') {
    Fail(error, "the text does not end with \"%\"");
    return std::nullopt;
  }
  // Without this the split would give an empty field after the last "%".
  text.remove_suffix(1);
  const std::vector<std::string_view> fields = Split(text, '%');
  // Sixteen fields, or seventeen with the table; the indexing below relies on at least sixteen.
  if (fields.size() != kFieldNames.size() && fields.size() != kFieldNames.size() + 1) {
    Fail(error, std::to_string(fields.size()) + " fields");
    return std::nullopt;
  }

  Reader read(seats);
  Snapshot s;
  std::vector<std::string_view> p;
  auto name = [](int k) { return kFieldNames[static_cast<size_t>(k)]; };
  auto at = [&fields](int k) { return fields[static_cast<size_t>(k)]; };
  int number = 0;
  // The chain stops at the first failure, so p[0] is read only after Pieces has confirmed it
  // exists, and the error kept is that of the first faulty field.
  bool ok = read.Pieces(name(0), at(0), name(0), 1, p) &&
            read.Seat(name(0), p[0], false, s.sender) &&
            read.Pieces(name(1), at(1), name(1), 1, p) &&
            read.Seat(name(1), p[0], false, s.currentTurn) &&
            read.Pieces(name(2), at(2), name(2), 1, p) &&
            read.Seat(name(2), p[0], true, s.openCardsTurn) &&
            read.Pieces(name(3), at(3), name(3), 1, p) &&
            read.Int(name(3), p[0], -kMaxTimer, kMaxTimer, s.timer);
  for (int k = 0; ok && k < 4; ++k) {
    const int f = kFirstHandField + k;
    const bool used = HandFieldUsed(f, seats);
    // An unused field still has to be there, with its single empty value.
    ok = read.Pieces(name(f), at(f), name(f), used ? 3 : 1, p);
    if (!ok) break;
    if (!used) {
      if (!p[0].empty()) ok = read.Fail(name(f), "a table of this seat count leaves it empty");
      continue;
    }
    SnapshotHand hand;
    ok = read.List(name(f), p[0], hand.cards) && read.Seat(name(f), p[1], false, hand.seat) &&
         read.Int(name(f), p[2], 0, kLivesPerSeat, hand.lives);
    if (!ok) break;
    // Compares with the hands read so far; unused fields hold no hand and are passed over.
    for (int other = 0; other < k; ++other)
      if (const auto& o = s.hands[static_cast<size_t>(other)]; o && o->seat == hand.seat)
        ok = read.Fail(name(f), "the seat's hand is listed twice");
    // The first hand field belongs to the sender, so its seat must match the one in the "Turn"
    // field.
    if (k == 0 && hand.seat != s.sender)
      ok = read.Fail(name(f), "the sender's own hand is of another seat");
    s.hands[static_cast<size_t>(k)] = hand;
  }
  ok = ok && read.Pieces(name(8), at(8), name(8), 1, p) && read.List(name(8), p[0], s.center) &&
       read.Pieces(name(9), at(9), name(9), 1, p) && read.List(name(9), p[0], s.open) &&
       read.Pieces(name(10), at(10), name(10), 1, p) && read.List(name(10), p[0], s.deck) &&
       read.Pieces(name(11), at(11), name(11), 1, p) &&
       read.Int(name(11), p[0], 0, kLastGameState, number);
  // After a failure this value does not matter: s is dropped below.
  s.gameState = static_cast<GameState>(number);
  ok = ok && read.Pieces(name(12), at(12), name(12), 1, p);
  if (ok) {
    s.roundBluffValue = std::string(p[0]);
    // Empty means no claim and is accepted; other text must name a rank.
    if (!s.roundBluffValue.empty() && rules::ParseRank(s.roundBluffValue) == rules::kNoRank)
      ok = read.Fail(name(12), "\"" + s.roundBluffValue + "\" is no rank");
  }
  ok = ok && read.Pieces(name(13), at(13), name(13), 1, p) &&
       read.Bool(name(13), p[0], s.handleBluffs) && read.Pieces(name(14), at(14), name(14), 2, p) &&
       read.Bool(name(14), p[0], s.handlePasses) && read.Seat(name(14), p[1], true, s.passedTurn) &&
       read.Pieces(name(15), at(15), name(15), 2, p) &&
       read.Bool(name(15), p[0], s.handleTimeouts) &&
       read.Seat(name(15), p[1], true, s.timeoutTurn);
  // An extra field is accepted only under the name "Table".
  if (ok && fields.size() > kFieldNames.size()) {
    ok = read.Pieces(kTableField, fields.back(), kTableField, 1, p);
    if (ok) {
      std::string why;
      const std::optional<std::string> decoded = base64::Decode(p[0]);
      if (!decoded)
        ok = read.Fail(kTableField, "not Base64");
      else if (auto table = rules::TableState::Parse(*decoded, &why))
        s.table = *table;
      else
        ok = read.Fail(kTableField, why);
    }
  }
  if (!ok) {
    Fail(error, read.error);
    return std::nullopt;
  }
  // Runs only after all fields have been read, because a card's place can be judged only with
  // every list at hand.
  if (!CardsAreSound(s, error)) return std::nullopt;
  if (s.table) {
    // Validate gives null for a sound table and otherwise the reason as text. It comes before the
    // comparison, so TableAgrees works on a table that is sound in itself.
    if (const char* unsound = s.table->Validate()) {
      Fail(error, std::string("\"Table\": ") + unsound);
      return std::nullopt;
    }
    if (!TableAgrees(s, *s.table, seats, error)) return std::nullopt;
  }
  return s;
}

rules::TableState TableFromFields(const Snapshot& s, const rules::TableState& local) {
  // Starts from the receiver's table, so whatever the fields do not cover, such as the seat count,
  // stays as it is there.
  rules::TableState t = local;
  // A result left over in the local copy does not carry over: the table comes out in play with no
  // winner.
  t.phase = rules::Phase::Play;
  t.winner = rules::kNoSeat;
  t.wonByEmptyHand = false;
  t.turn = static_cast<int8_t>(ToInt(s.currentTurn));
  uint64_t pending = 0;
  for (const auto& hand : s.hands) {
    if (!hand) continue;
    const size_t seat = static_cast<size_t>(ToInt(hand->seat));
    t.hands[seat] = hand->cards;
    t.lives[seat] = static_cast<int8_t>(hand->lives);
    // A seat with no lives left is out; this has to be set before the pass flags below, which read
    // it.
    t.out[seat] = hand->lives == 0;
    pending |= MaskOf(hand->cards) & MaskOf(s.center);
  }
  t.pile.clear();
  // Waiting cards stay in their hand and are kept off the pile, or they would be in two places at
  // once.
  for (rules::CardId id : s.center)
    if (!(pending & (uint64_t{1} << id))) t.pile.push_back(id);
  if (pending) {
    // The lay before the waiting one is the one a call would turn over, as far as this table
    // knows it; the claim is the round's only once the round has a settled lay.
    const bool known = (MaskOf(local.lastLay) & ~MaskOf(t.pile)) == 0 && !local.lastLay.empty();
    // Known means that the local last lay is not empty and lies wholly in the new pile: with 3 and
    // 9 in the pile, a local lay of 9 is kept, while one of 9 and 12 is dropped along with its
    // seat.
    t.lastLay = known ? local.lastLay : rules::CardList{};
    t.lastLaySeat = known ? local.lastLaySeat : static_cast<int8_t>(rules::kNoSeat);
    t.rank = t.pile.empty() ? static_cast<int8_t>(rules::kNoRank)
                            : static_cast<int8_t>(rules::ParseRank(s.roundBluffValue));
  } else {
    // With nothing waiting, the listed lay is settled and its cards are already in the pile.
    t.lastLay = s.open;
    t.lastLaySeat = s.open.empty() ? static_cast<int8_t>(rules::kNoSeat)
                                   : static_cast<int8_t>(ToInt(s.openCardsTurn));
    t.rank = static_cast<int8_t>(rules::ParseRank(s.roundBluffValue));
  }
  t.stock.clear();
  t.discard.clear();
  // Splits the joined deck by the receiver's own knowledge; a card not in its stock counts as
  // discarded.
  for (rules::CardId id : s.deck) (local.stock.contains(id) ? t.stock : t.discard).push_back(id);
  const bool sameLay = t.lastLay == local.lastLay && t.lastLaySeat == local.lastLaySeat;
  for (int seat = 0; seat < t.seats; ++seat) {
    auto& passed = t.passed[static_cast<size_t>(seat)];
    // A seat that has gone out loses its pass, even when the lay is unchanged.
    passed =
        sameLay && local.passed[static_cast<size_t>(seat)] && !t.out[static_cast<size_t>(seat)];
  }
  // Must follow the loop, which rewrites every flag. The seat test matters because passedTurn may
  // be Turn::Other, which would index outside the seats, and without a lay there is nothing to
  // pass on.
  if (s.handlePasses && !t.lastLay.empty() && t.IsSeat(ToInt(s.passedTurn)))
    t.passed[static_cast<size_t>(ToInt(s.passedTurn))] = true;
  return t;
}

}  // namespace bluff
