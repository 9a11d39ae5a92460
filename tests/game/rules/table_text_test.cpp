// The table's text form: its exact shape, which every client must produce byte for byte so that
// digests agree, and the parser's refusal of anything else, with the line at fault.
#include <gtest/gtest.h>

#include <string>

#include "rules_fixture.h"

namespace bluff::rules::testing {
namespace {

// The whole pack in uid order, 0 to 47, so that a deal from it can be written down by hand: with
// two seats, 0 to 11 go to seat 0, 12 to 23 to seat 1, and the other 24 stay as the stock.
CardList Ordered() {
  CardList pack;
  for (int uid = 0; uid < kPackSize; ++uid) pack.push_back(static_cast<CardId>(uid));
  return pack;
}

// A list of cards has a comma after its last card too, while an empty list, a missing seat and a
// missing rank are written as a dash. A change of spacing, order or punctuation in ToText fails
// here without the parser being involved.
TEST(TableTextTest, AFreshlyDealtTableHasItsCanonicalText) {
  TableState t(2);
  // Fatal on failure, since the comparison below would otherwise be made with a table still
  // waiting for its deal.
  ASSERT_TRUE(t.Apply(Move::Deal(Ordered())).ok());
  EXPECT_EQ(t.ToText(),
            "seats 2\n"
            "phase play\n"
            "turn 0\n"
            "winner -\n"
            "lives 3 3\n"
            "out 0 0\n"
            "passed 0 0\n"
            "stakes 0 0\n"
            "hand 0 0,1,2,3,4,5,6,7,8,9,10,11,\n"
            "hand 1 12,13,14,15,16,17,18,19,20,21,22,23,\n"
            "stock 24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,\n"
            "pile -\n"
            "discard -\n"
            "lay - -\n"
            "rank -\n");
}

// Lives read 0 until the deal gives out the starting 3, yet no seat is marked out. With three
// seats the rows widen to three values and there is a third hand line.
TEST(TableTextTest, AnUndealtTableHasItsCanonicalText) {
  EXPECT_EQ(TableState(3).ToText(),
            "seats 3\n"
            "phase deal\n"
            "turn 0\n"
            "winner -\n"
            "lives 0 0 0\n"
            "out 0 0 0\n"
            "passed 0 0 0\n"
            "stakes 0 0 0\n"
            "hand 0 -\n"
            "hand 1 -\n"
            "hand 2 -\n"
            "stock -\n"
            "pile -\n"
            "discard -\n"
            "lay - -\n"
            "rank -\n");
}

// Three seats in the middle of a round: seat 0 has laid two cards claiming Q over seat 1's two.
const std::string kMidRound =
    "seats 3\n"                                                                        // 1
    "phase play\n"                                                                     // 2
    "turn 1\n"                                                                         // 3
    "winner -\n"                                                                       // 4
    "lives 2 3 1\n"                                                                    // 5
    "out 0 0 0\n"                                                                      // 6
    "passed 0 0 0\n"                                                                   // 7
    "stakes 10 10 10\n"                                                                // 8
    "hand 0 8,9,10,\n"                                                                 // 9
    "hand 1 0,17,\n"                                                                   // 10
    "hand 2 14,31,47,36,\n"                                                            // 11
    "stock 2,3,7,11,12,13,15,16,18,19,20,21,\n"                                        // 12
    "pile 4,5,6,1,\n"                                                                  // 13
    "discard 22,23,24,25,26,27,28,29,30,32,33,34,35,37,38,39,40,41,42,43,44,45,46,\n"  // 14
    "lay 0 6,1,\n"                                                                     // 15
    "rank Q\n";                                                                        // 16

// Checks single fields first, so that a parser fault names its field, then the whole text, which
// also covers the fields not checked one by one.
TEST(TableTextTest, EveryFieldSurvivesTheRoundTrip) {
  std::string error;
  const auto parsed = TableState::Parse(kMidRound, &error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(parsed->turn, 1);
  EXPECT_EQ(parsed->lives[2], 1);
  EXPECT_EQ(parsed->stakes[0], 10);
  // The text has no line for the pot; it is the sum of the stakes, 10 + 10 + 10.
  EXPECT_EQ(parsed->Pot(), 30);
  // The uids are deliberately out of numerical order here: a list keeps its order through the
  // parser, and sorting it would change the text and with it the digest.
  EXPECT_EQ(parsed->hands[2], (CardList{14, 31, 47, 36}));
  EXPECT_EQ(parsed->pile, (CardList{4, 5, 6, 1}));
  // The last lay repeats the end of the pile 4,5,6,1, so 6 and 1 stand in both lists without
  // counting as cards in two places.
  EXPECT_EQ(parsed->lastLay, (CardList{6, 1}));
  EXPECT_EQ(parsed->lastLaySeat, 0);
  // The text holds the rank's letter, the field its index: Q is 3 when 9 is 0.
  EXPECT_EQ(parsed->rank, kQ);
  EXPECT_EQ(parsed->ToText(), kMidRound);

  // A finished match, with a winner by an empty hand and a seat out.
  TableState over = *parsed;
  // Lives and the out flag have to change together, because a seat is out exactly when it has no
  // lives; either one alone would make the position unsound.
  over.lives[2] = 0;
  over.out[2] = true;
  over.passed[1] = true;
  over.phase = Phase::Over;
  over.winner = 1;
  over.wonByEmptyHand = true;
  // Null means sound. Parse refuses unsound positions, so without this check a mistake in the
  // edits above would look like a fault in the round trip.
  ASSERT_EQ(over.Validate(), nullptr);
  const std::string text = over.ToText();
  // The newlines on both sides make the match a whole line, so a longer or shifted row cannot pass
  // for it.
  EXPECT_NE(text.find("\nwinner 1 hand\n"), std::string::npos);
  EXPECT_NE(text.find("\nout 0 0 1\n"), std::string::npos);
  EXPECT_NE(text.find("\npassed 0 1 0\n"), std::string::npos);
  const auto back = TableState::Parse(text, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(*back == over);
  EXPECT_EQ(back->Digest(), over.Digest());
  // The edits were made to a copy, so the parsed table still has the mid-round digest to differ
  // from.
  EXPECT_NE(back->Digest(), parsed->Digest());
}

struct Malformed {
  const char* name;
  std::string text;
  int line;            // the line the error names
  const char* reason;  // part of the error
};

// `text` (the mid-round text unless named) with its first `from` replaced by `to`.
std::string With(const std::string& from, const std::string& to, std::string text = kMidRound) {
  // Only the first match is replaced, so a fragment has to be long enough to hit the intended
  // line: "hand 1 " rather than "1 ".
  const size_t at = text.find(from);
  // A fragment that no longer occurs gives a text that is no table at all. Its error lacks the
  // reason the case expects, so the case fails instead of quietly testing the unchanged base text.
  if (at == std::string::npos) return "the case's text is not in the base text";
  return text.replace(at, from.size(), to);
}

std::string Crlf() {
  std::string text;
  for (char c : kMidRound) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return text;
}

const Malformed kMalformed[] = {
    {"an empty text", "", 1, "ends before \"seats\""},
    {"the fields in the wrong order", With("lives 2 3 1\nout 0 0 0\n", "out 0 0 0\nlives 2 3 1\n"),
     5, "expected \"lives\""},
    {"a trailing space", With("turn 1\n", "turn 1 \n"), 3, "trailing space"},
    {"two spaces between values", With("lives 2 3 1", "lives 2  3 1"), 5, "expected 3 values"},
    {"a leading zero", With("turn 1", "turn 01"), 3, "canonical"},
    {"a zero written 00", With("passed 0 0 0", "passed 0 00 0"), 7, "canonical"},
    {"a plus sign", With("turn 1", "turn +1"), 3, "canonical"},
    {"a minus zero", With("stakes 10 10 10", "stakes 10 -0 10"), 8, "canonical"},
    {"a minus zero as a seat", With("lay 0 ", "lay -0 "), 15, "canonical"},
    {"a negative number", With("lives 2 3 1", "lives 2 -1 1"), 5, "-1"},
    {"a number in another form", With("stakes 10 10 10", "stakes 10 1e1 10"), 8, "canonical"},
    {"too few seats", With("seats 3", "seats 1"), 1, "outside 2 to 4"},
    {"too many seats", With("seats 3", "seats 5"), 1, "outside 2 to 4"},
    {"an unknown phase", With("phase play", "phase playing"), 2, "unknown phase"},
    {"a turn beyond the seats", With("turn 1", "turn 3"), 3, "outside 0 to 2"},
    {"a winner without how", With("winner -", "winner 1"), 4, "expected 2 values"},
    {"a winner won somehow else", With("winner -", "winner 1 luck"), 4, "\"hand\" or \"lives\""},
    {"lives out of range", With("lives 2 3 1", "lives 2 4 1"), 5, "outside 0 to 3"},
    {"a value missing from a row", With("lives 2 3 1", "lives 2 3"), 5, "expected 3 values"},
    {"a flag that is not 0 or 1", With("out 0 0 0", "out 0 2 0"), 6, "outside 0 to 1"},
    {"a stake too large", With("stakes 10 10 10", "stakes 10 1000000001 10"), 8, "outside"},
    {"a hand for the wrong seat", With("hand 0 ", "hand 1 "), 9, "outside 0 to 0"},
    {"a card list without its last comma", With("hand 1 0,17,", "hand 1 0,17"), 10,
     "ends with a comma"},
    {"two commas in a card list", With("hand 1 0,17,", "hand 1 0,,17,"), 10, "canonical"},
    {"a card that does not exist", With("hand 1 0,17,", "hand 1 0,17,48,"), 10, "outside 0 to 47"},
    {"a card twice", With("hand 2 14,", "hand 2 8,14,"), 11, "card 8 is in two places"},
    {"a card twice in one place", With("pile 4,5,", "pile 4,4,5,"), 13, "card 4 is in two places"},
    {"a card missing", With("discard 22,23,", "discard 23,"), 14, "card 22 of the pack is missing"},
    {"a last lay outside the pile", With("lay 0 6,1,", "lay 0 6,17,"), 15,
     "card 17 of the last lay is not in the pile"},
    {"a last lay's seat beyond the table", With("lay 0 ", "lay 3 "), 15, "outside 0 to 2"},
    {"an unknown rank", With("rank Q", "rank 7"), 16, "unknown rank"},
    {"a rank in lower case", With("rank Q", "rank q"), 16, "unknown rank"},
    {"text after the last field", kMidRound + "rank Q\n", 17, "more text"},
    {"an empty line at the end", kMidRound + "\n", 17, "more text"},
    {"no newline at the end", kMidRound.substr(0, kMidRound.size() - 1), 16, "newline"},
    {"a text cut short", kMidRound.substr(0, kMidRound.find("stock")), 12, "ends before \"stock\""},
    {"Windows line ends", Crlf(), 1, "canonical"},
};

class MalformedTextTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedTextTest, IsRefusedNamingTheLine) {
  const Malformed& c = GetParam();
  SCOPED_TRACE(c.name);
  std::string error;
  EXPECT_FALSE(TableState::Parse(c.text, &error));
  const std::string line = "line " + std::to_string(c.line) + ": ";
  EXPECT_EQ(error.substr(0, line.size()), line) << error;
  EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  EXPECT_FALSE(TableState::Parse(c.text)) << "refused only when asked why";
}

// GoogleTest finds this through the type's own namespace and prints the case's name; otherwise it
// would dump the struct's raw bytes.
void PrintTo(const Malformed& c, std::ostream* os) {
  *os << c.name;
}

// CaseName drops punctuation and spaces, so "a zero written 00" becomes AZeroWritten00. Names must
// still differ after that, since GoogleTest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Rules, MalformedTextTest, ::testing::ValuesIn(kMalformed),
                         CaseName<Malformed>);

// Well-formed texts of positions that cannot be: refused with what is unsound about them.
TEST(TableTextTest, AnUnsoundPositionIsRefusedWithWhy) {
  // Each edit aims at one broken rule. Seat 1's lives and out flag change together, leaving only
  // its turn at fault. Card 2 moves from the stock to the discard, so the pack stays complete but
  // the stock holds 11 cards where the deal leaves 48 - 3 * 12 = 12.
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {With("out 0 0 0", "out 0 0 1"), "out exactly when it has no lives"},
      {With("lives 2 3 1\nout 0 0 0", "lives 2 0 1\nout 0 1 0"), "the seat to act is out"},
      {With("winner -", "winner 1 hand"), "a winner while the match goes on"},
      {With("phase play", "phase over"), "over without a winner"},
      {With("discard ", "discard 2,", With("stock 2,", "stock ")), "left over by the deal"},
      {With("rank Q", "rank -"), "a claim without a pile"},
      {With("lay 0 6,1,", "lay 0 -"), "a last lay without its seat"},
      {With("lay 0 6,1,", "lay - -"), "a pile without its last lay"},
      {With("phase play", "phase deal"), "before the deal"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(TableState::Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace bluff::rules::testing
