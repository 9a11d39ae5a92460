// The snapshot text on its own: its fields, the round trip, and what the parser refuses.
#include "game/table/snapshot_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bluff {
namespace {

using rules::CardList;
using rules::TableState;

// A fresh table dealt from a pack in uid order, which gives seat 0 cards 0 to 11, seat 1 cards 12
// to 23 and so on. The card numbers in the tests below rely on this.
TableState Dealt(int seats) {
  TableState t(seats);
  CardList pack;
  for (int uid = 0; uid < kPackSize; ++uid) pack.push_back(static_cast<rules::CardId>(uid));
  EXPECT_TRUE(t.Apply(rules::Move::Deal(pack)).ok());
  return t;
}

// The snapshot a sender at `sender` would write of the table: its positions fill the hand
// fields its seat count uses.
Snapshot SnapshotOf(const TableState& t, int sender, bool withTable = true) {
  Snapshot s;
  s.sender = ToTurn(sender);
  s.currentTurn = ToTurn(t.turn);
  // A table without a lay names no seat, which the snapshot expresses as Turn::Other.
  s.openCardsTurn = t.lastLaySeat == rules::kNoSeat ? Turn::Other : ToTurn(t.lastLaySeat);
  s.timer = 17;
  // Hand fields are numbers 4 to 7 of the text, hence the index field - 4 below. The inner loop
  // skips those this seat count leaves bare: two seats use 4 and 6, three use 4, 5 and 7.
  int field = 4;
  for (int k = 0; k < t.seats; ++k, ++field) {
    while (!HandFieldUsed(field, t.seats)) ++field;
    // Counts round the table from the sender, so the sender's own hand comes first: sender 2 of
    // three seats writes seats 2, 0, 1.
    const int seat = (sender + k) % t.seats;
    const auto i = static_cast<size_t>(seat);
    s.hands[static_cast<size_t>(field - 4)] = SnapshotHand{t.hands[i], ToTurn(seat), t.lives[i]};
  }
  s.center = t.pile;
  s.open = t.lastLay;
  // The snapshot has one list for the cards out of play, so the stock and the discard are joined
  // in it.
  s.deck = t.stock;
  s.deck.append(t.discard);
  s.roundBluffValue = std::string(rules::RankName(t.rank));
  if (withTable) {
    // The table and its move count travel together. The count must not be 0, which the parser
    // refuses, and the literal ":5%" in the refusal cases matches this value.
    s.table = t;
    s.moves = 5;
  }
  return s;
}

// Splits at the closing separators. Text after the last '%' is dropped, so a well-formed snapshot
// gives exactly one entry per field.
std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', start)) {
    fields.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return fields;
}

TEST(SnapshotTextTest, RoundTripsAtEverySeatCountWithAndWithoutTheTable) {
  for (int seats = 2; seats <= 4; ++seats) {
    TableState t = Dealt(seats);
    ASSERT_TRUE(t.Apply(rules::Move::Lay(0, {0, 1}, 3)).ok());
    ASSERT_TRUE(t.Apply(rules::Move::Pass(1)).ok());
    for (bool withTable : {true, false}) {
      // Sending from the last seat makes the order of the hand fields differ from the order of the
      // seats, so a mix-up of the two would show.
      Snapshot s = SnapshotOf(t, seats - 1, withTable);
      // Values set explicitly on top of what SnapshotOf fills in, so the comparison below also
      // covers the passing flag, the passed seat and the game state.
      s.handlePasses = true;
      s.passedTurn = Turn::Turn2;
      s.gameState = GameState::OnPass;
      const std::string text = FormatSnapshot(s);
      EXPECT_EQ(text.back(), '%');
      EXPECT_EQ(Fields(text).size(), withTable ? 17u : 16u);
      EXPECT_EQ(text.find('$'), std::string::npos);  // it travels inside a job text
      std::string error;
      const std::optional<Snapshot> back = ParseSnapshot(text, seats, &error);
      ASSERT_TRUE(back) << seats << " seats: " << error << "\n" << text;
      // Compares the whole structure, including whether the optional table is there.
      EXPECT_EQ(*back, s);
      EXPECT_LE(text.size(), kMaxSnapshotBytes / 2);
    }
  }
}

// The room service takes a string argument of at most 1,024 bytes, and a snapshot travels as one.
TEST(SnapshotTextTest, TheLongestSnapshotFitsTheRoomServicesStringLimit) {
  TableState t = Dealt(4);
  // About as long as the text gets: a settled lay of six cards on the pile, a
  // second lay of six waiting for its claim (listed in the centre, its hand and the last lay).
  ASSERT_TRUE(t.Apply(rules::Move::Lay(0, {10, 11, 2, 3, 4, 5}, 1)).ok());
  // Seat 3's twelve cards go to the discard before its hand is cleared; otherwise they would be
  // nowhere and Validate would object.
  t.discard.append(t.hands[3]);
  t.hands[3].clear();
  t.out[3] = true;
  t.lives[3] = 0;
  ASSERT_EQ(t.Validate(), nullptr);
  Snapshot s = SnapshotOf(t, 1);
  // Six digits here and a sign in the timer make the number fields long as well.
  s.moves = 999999;
  s.timer = -30;
  s.center = t.pile;
  // Cards from seat 1's hand of 12 to 23. With the six settled ones the centre now lists twelve,
  // while the table still has these six in the hand.
  for (int uid : {12, 13, 14, 15, 16, 17}) s.center.push_back(static_cast<rules::CardId>(uid));
  s.open = {12, 13, 14, 15, 16, 17};
  s.openCardsTurn = Turn::Turn2;
  s.gameState = GameState::OnBluffCards_SelectedBluff;
  s.handlePasses = s.handleTimeouts = s.handleBluffs = true;
  const std::string text = FormatSnapshot(s);
  std::string error;
  // Parsed first, so that the length measured is that of a snapshot a receiver would accept.
  ASSERT_TRUE(ParseSnapshot(text, 4, &error)) << error;
  EXPECT_LE(text.size(), 1024u);
  std::printf("longest snapshot: %zu bytes\n", text.size());
}

TEST(SnapshotTextTest, TwoSeatsLeaveFieldsFiveAndSevenBareAndPutTheOpponentInSix) {
  const TableState t = Dealt(2);
  const std::vector<std::string> fields = Fields(FormatSnapshot(SnapshotOf(t, 1)));
  ASSERT_GE(fields.size(), 16u);
  // Seat 1 is the sender, so its hand fills the first field. Each card is followed by a comma,
  // then come the seat and its lives.
  EXPECT_EQ(fields[4], "Player1Hand:12,13,14,15,16,17,18,19,20,21,22,23,:1:3");
  EXPECT_EQ(fields[5], "Player2Hand:");
  EXPECT_EQ(fields[6], "Player3Hand:0,1,2,3,4,5,6,7,8,9,10,11,:0:3");
  EXPECT_EQ(fields[7], "Player4Hand:");
  EXPECT_EQ(fields[10].substr(0, 13), "DeckCards:24,");  // the 24 cards never dealt
  const std::vector<std::string> three = Fields(FormatSnapshot(SnapshotOf(Dealt(3), 0)));
  EXPECT_EQ(three[6], "Player3Hand:");
  // With three seats field 6 is the bare one, and the last seat moves to field 7, ending in seat 2
  // with 3 lives.
  EXPECT_EQ(three[7].substr(three[7].size() - 4), ":2:3");
}

TEST(SnapshotTextTest, HandFieldsCarryCardsSeatAndLivesEvenWhenEmpty) {
  TableState t = Dealt(4);
  // Seat Turn2 holds 3 and 40 with two lives; seat Turn3 holds nothing.
  t.hands[0].erase(3);
  // Both cards leave their old hands before seat 1 receives them, and the hands it replaces go to
  // the discard, so each card stays in exactly one place.
  t.hands[3].erase(40);
  t.discard.append(t.hands[1]);
  t.discard.append(t.hands[2]);
  t.hands[1] = {3, 40};
  t.hands[2].clear();
  t.lives[1] = 2;
  ASSERT_EQ(t.Validate(), nullptr);
  const Snapshot s = SnapshotOf(t, 0);
  const std::string text = FormatSnapshot(s);
  const std::vector<std::string> fields = Fields(text);
  EXPECT_EQ(fields[5], "Player2Hand:3,40,:1:2");
  // The double colon is an empty card list with its seat and lives still present, unlike the bare
  // "Player3Hand:" of an unused field.
  EXPECT_EQ(fields[6], "Player3Hand::2:3");
  const std::optional<Snapshot> back = ParseSnapshot(text, 4);
  ASSERT_TRUE(back);
  // The entry itself must exist: a seated player without cards is not the same as a hand field
  // left unused.
  ASSERT_TRUE(back->hands[2]);
  EXPECT_TRUE(back->hands[2]->cards.empty());
  EXPECT_EQ(back->hands[2]->seat, Turn::Turn3);
  EXPECT_EQ(back->hands[2]->lives, 3);
}

TEST(SnapshotTextTest, ALayAwaitingItsClaimIsInTheCentreAndStillInItsHand) {
  TableState t = Dealt(3);
  Snapshot s = SnapshotOf(t, 0);
  // The overlap with the hand is accepted only because the game state set below says that the lay
  // still waits for its claim.
  s.center = {12, 13};  // seat Turn2's lay, not yet settled: the table has it in the hand
  s.open = {12, 13};
  s.openCardsTurn = Turn::Turn2;
  s.gameState = GameState::OnBluffCards;
  std::string error;
  EXPECT_TRUE(ParseSnapshot(FormatSnapshot(s), 3, &error)) << error;
  // Once the lay is settled the cards cannot be in both places.
  s.gameState = GameState::OnSelectBluff;
  EXPECT_FALSE(ParseSnapshot(FormatSnapshot(s), 3, &error));
  EXPECT_NE(error.find("in a hand and in the centre"), std::string::npos) << error;
  // Without the table the receiver's pile leaves the waiting lay out.
  s.gameState = GameState::OnBluffCards;
  s.table.reset();
  // The centre lists 12 and 13, but both belong to the waiting lay, so the rebuilt pile is empty
  // and the table equals the one before the lay.
  const TableState rebuilt = TableFromFields(*ParseSnapshot(FormatSnapshot(s), 3), t);
  EXPECT_EQ(rebuilt, t);
}

TEST(SnapshotTextTest, FieldsAloneRebuildTheTableOnTheReceiversOwn) {
  TableState t = Dealt(3);
  ASSERT_TRUE(t.Apply(rules::Move::Lay(0, {0, 1, 2}, 4)).ok());
  ASSERT_TRUE(t.Apply(rules::Move::Lay(1, {12}, 4)).ok());
  const TableState stale = Dealt(3);  // the receiver missed both lays
  // Written without the table, so the rebuild has only the text fields and the receiver's older
  // table to work from.
  const std::optional<Snapshot> s = ParseSnapshot(FormatSnapshot(SnapshotOf(t, 2, false)), 3);
  ASSERT_TRUE(s);
  const TableState rebuilt = TableFromFields(*s, stale);
  EXPECT_EQ(rebuilt.Validate(), nullptr);
  EXPECT_EQ(rebuilt.Digest(), t.Digest()) << rebuilt.ToText() << "\n" << t.ToText();
}

// Each hostile or broken text is refused with a reason that names its fault.
TEST(SnapshotTextTest, RefusesMalformedOversizedAndUnsoundTexts) {
  const std::string good = FormatSnapshot(SnapshotOf(Dealt(3), 0));
  // The unedited text must parse, or the refusals below would prove nothing about the edits.
  ASSERT_TRUE(ParseSnapshot(good, 3));
  // Replaces the first match only. "Turn:0%" also occurs inside "CurrentTurn:0%", but the sender's
  // field comes earlier and is the one changed. The expectation catches a pattern that the format
  // no longer contains.
  auto with = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const std::string tableField = good.substr(good.find("Table:"));
  const std::string noTable = good.substr(0, good.size() - tableField.size());
  TableState other = Dealt(3);
  // This table is sound in itself, but seat 0 has laid card 0, so it contradicts the hand fields
  // it is joined to below.
  EXPECT_TRUE(other.Apply(rules::Move::Lay(0, {0}, 0)).ok());
  std::string otherTable = FormatSnapshot(SnapshotOf(other, 0));
  otherTable = noTable + otherTable.substr(otherTable.find("Table:"));
  // The reason is a fragment that the error must contain. The seat count is the receiver's, so a
  // good text can be tested against a table of another size.
  struct Case {
    std::string name, text, reason;
    int seats = 3;
  };
  // Most edits sit just past a limit: card 48 where 47 is the last, seat 3 at a table of three,
  // four lives where three is the most, or an eighteenth field after seventeen.
  const std::vector<Case> cases = {
      {"empty", "", "end with"},
      {"no closing separator", good.substr(0, good.size() - 1), "end with"},
      {"oversized", std::string(kMaxSnapshotBytes + 1, '%'), "bytes long"},
      {"too few fields", "Turn:0%CurrentTurn:0%", "2 fields"},
      {"too many fields", good + "Extra:1%", "18 fields"},
      {"field out of place", with("CurrentTurn:0%OpenCardsTurn:", "OpenCardsTurn:0%CurrentTurn:"),
       "out of place"},
      {"unknown card", with("Player1Hand:0,", "Player1Hand:48,"), "outside 0 to 47"},
      {"card twice in a list", with("Player1Hand:0,1,", "Player1Hand:0,0,"), "listed twice"},
      {"card in two hands", with("Player1Hand:0,", "Player1Hand:12,"), "in two hands"},
      {"card missing", with("Player1Hand:0,", "Player1Hand:"), "missing"},
      {"list without its last comma", with(",:0:3%", ":0:3%"), "does not end"},
      {"seat out of range", with("CurrentTurn:0", "CurrentTurn:3"), "not at a table of 3"},
      {"hand of a seat out of range", with(",:1:3%", ",:5:3%"), "outside 0 to 4"},
      {"hand listed twice", with(",:1:3%", ",:0:3%"), "listed twice"},
      {"sender's hand of another seat", with("Turn:0%", "Turn:1%"), "another seat"},
      {"lives out of range", with(",:1:3%", ",:1:4%"), "outside 0 to 3"},
      {"number not canonical", with("Timer:17", "Timer:017"), "not a number"},
      {"signed number", with("Timer:17", "Timer:+17"), "not a number"},
      {"negative zero", with("Timer:17", "Timer:-0"), "not a number"},
      {"timer out of range", with("Timer:17", "Timer:99999999999"), "not a number"},
      {"game state out of range", with("GameState:0", "GameState:7"), "outside 0 to 6"},
      {"no rank", with("RoundBluffValue:%", "RoundBluffValue:X%"), "no rank"},
      {"flag", with("HandleBluffs:False", "HandleBluffs:false"), "neither True nor False"},
      {"extra value", with("HandleBluffs:False", "HandleBluffs:False:1"), "2 values where 1"},
      {"layout of another seat count", good, "1 values where 3 belong", 4},
      {"bare field with a value", with("Player3Hand:%", "Player3Hand:1%"), "leaves it empty"},
      {"no table of that size", good, "no table of 5 seats", 5},
      {"table not Base64", noTable + "Table:!!!:5%", "not Base64"},
      {"table not a table", noTable + "Table:aGVsbG8=:5%", "\"Table\""},
      {"table without its move count", noTable + tableField.substr(0, tableField.rfind(':')) + "%",
       "1 values where 2 belong"},
      {"table with no moves", noTable + tableField.substr(0, tableField.rfind(':')) + ":0%",
       "outside 1 to"},
      {"table of another view", otherTable, "differs"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a reason left by an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(ParseSnapshot(c.text, c.seats, &error)) << c.name;
    // Being refused is not enough: a text turned away by a different check would leave the
    // intended one untested.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace bluff
