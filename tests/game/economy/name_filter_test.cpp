/*
 * Follows a name from what was typed to what the profile keeps, and tests the word matching on its
 * own. UserName::Clean tidies blanks and drops symbols, while UserName::Filter also masks blocked
 * words and falls back to "Player" when nothing usable is left. The profile's setter stores and
 * announces the filtered form. BadWordFilter judges raw text against the shipped list, and
 * ProfanityFilter turns the entries of a list into patterns after checking them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/account/player_profile.h"
#include "game/economy/bad_word_filter.h"
#include "game/economy/profanity_filter.h"
#include "game/economy/user_name.h"
#include "support/temp_prefs.h"

namespace bluff {
namespace {

struct NameCase {
  const char* what;
  std::string typed;
  std::string stored;  // after UserName::Filter
};

// What the profile keeps of a name it is handed.
TEST(UserNameFilter, NamesAsStored) {
  // A mask has one star for each character and leaves the blanks of a phrase in place. Symbols go
  // before the matching, so letters split by dots join into a word. Names are cut at 20
  // characters: 26 letters lose six, and 19 letters followed by a blank end up as 19, because the
  // blank left at the cut is trimmed.
  const std::vector<NameCase> cases = {
      {"clean", "Ada", "Ada"},
      {"clean with digits", "Player 455", "Player 455"},
      {"blanks around and between", "  Big \t  Joe  ", "Big Joe"},
      {"mixed case", "ShIt happens", "**** happens"},
      {"capitals", "FUCK", "****"},
      {"leetspeak digits", "sh1t head", "**** head"},
      {"leetspeak in a longer word", "Fuck3r", "******"},
      {"leetspeak doubled", "a55hole", "*******"},
      {"punctuation between letters goes first", "f.u.c.k", "****"},
      {"phrase", "son of a bitch", "*** ** * *****"},
      {"inside a longer word", "Scunthorpe", "Scunthorpe"},
      {"inside a longer word", "Cassandra", "Cassandra"},
      {"inside a longer word", "Dickens", "Dickens"},
      {"inside a longer word", "Assassin", "Assassin"},
      {"inside a longer word", "Peacock", "Peacock"},
      {"inside a longer word", "Matsushita", "Matsushita"},
      {"empty", "", "Player"},
      {"only blanks", "   ", "Player"},
      {"only symbols", "!!!", "Player"},
      {"very long", "Abcdefghijklmnopqrstuvwxyz", "Abcdefghijklmnopqrst"},
      {"very long, cut at a space", "Aaaaaaaaaaaaaaaaaaa bbbb", "Aaaaaaaaaaaaaaaaaaa"},
      {"very long, blocked word kept inside the limit", std::string(200, 'x') + " shit",
       "xxxxxxxxxxxxxxxxxxxx"},
      {"non-Latin letters only", "Дмитрий", "Player"},
      {"non-Latin letters only", "李明", "Player"},
      {"non-Latin letters dropped", "Zoë Smith", "Zo Smith"},
      {"already filtered", "**** head", "**** head"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": \"" + c.typed + "\"");
    const std::string stored = UserName::Filter(c.typed);
    EXPECT_EQ(stored, c.stored);
    // A stored name may be handed in again, so its stars must survive here, although Clean on its
    // own removes them.
    EXPECT_EQ(UserName::Filter(stored), stored) << "filtering again changed it";
  }
}

TEST(UserNameFilter, CleaningWhatWasTyped) {
  EXPECT_EQ(UserName::Clean("  a  b  "), "a b");  // three characters: long enough
  EXPECT_EQ(UserName::Clean("a**b"), "ab");       // the mask is the profile's, not the player's
  EXPECT_EQ(UserName::Clean("\n\t"), "");
  EXPECT_EQ(UserName::Clean(std::string(50, 'n')).size(), UserName::kMaxLength);
}

struct TextCase {
  std::string text;
  bool blocked;
};

// The raw text, as the title scene asks before accepting a name.
TEST(BadWordFilter, WholeWordsOnly) {
  // The text is matched as it stands, without the tidying a stored name gets, so a double blank
  // breaks a phrase here while Filter would have reduced it to one. The signs $ and @ are read as
  // the letters s and a.
  const std::vector<TextCase> cases = {
      {"hello there", false}, {"shit", true},          {"Shit!", true},
      {"(shit)", true},       {"bullshitter", false},  {"a$$", true},
      {"f@g", true},          {"_shit_", true},       // an underscore separates words
      {"Zoëass", false},                              // a letter outside ASCII belongs to the word
      {"Zoë ass", true},      {"Player 455", false},  // digits alone are a number, not letters
      {"screw you", true},    {"screw  you", false},  // a phrase needs its single spaces
      {"screwyou", false},    {"kill yourself", true}, {"Dickens and Cassandra", false},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(BadWordFilter::ContainsBadWord(c.text), c.blocked) << '"' << c.text << '"';
}

TEST(BadWordFilter, EmptyTextIsAnError) {
  try {
    // Callers have to deal with empty text themselves before asking.
    BadWordFilter::ContainsBadWord("");
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Text is required");
  }
}

TEST(ProfanityFilter, PatternsOfEntries) {
  // The \b at both ends ties a pattern to whole words. A question mark stands for one character, a
  // star inside a word for a run as short as possible, and a star at the front has a form of its
  // own. Other regex signs, such as the dot, are escaped.
  EXPECT_EQ(ProfanityFilter::ToRegexPattern("bad"), "\\bbad\\b");
  EXPECT_EQ(ProfanityFilter::ToRegexPattern("b?d"), "\\bb.d\\b");
  EXPECT_EQ(ProfanityFilter::ToRegexPattern("b*d"), "\\bb.*?d\\b");
  EXPECT_EQ(ProfanityFilter::ToRegexPattern("*hole"), "\\b(^\\b)*?hole\\b");
  EXPECT_EQ(ProfanityFilter::ToRegexPattern("a.b"), "\\ba\\.b\\b");

  const ProfanityFilter wildcards({"b?tch", "gr*t"});
  EXPECT_TRUE(wildcards.ValidateTextContainsProfanity("a batch"));
  // "batch" is found in the text, but the letters after it leave no word boundary there.
  EXPECT_FALSE(wildcards.ValidateTextContainsProfanity("batches"));
  EXPECT_TRUE(wildcards.ValidateTextContainsProfanity("great"));
  EXPECT_EQ(wildcards.Censor("so great a batch"), "so ***** a *****");
}

TEST(ProfanityFilter, DamagedListIsRefusedNamingTheEntry) {
  // Entries are numbered from one, so the empty second entry is "blocked word 2". Digits are
  // refused in the list although typed ones are still caught: the list holds the plain spelling
  // and the matching handles the substitutes.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"fine", ""}, "blocked word 2 (\"\") is empty"}, {{"two  spaces"}, "two spaces in a row"},
      {{" lead"}, "starts or ends with a space"},       {{"sh1t"}, "may only hold ASCII letters"},
      {{"caf\xc3\xa9"}, "may only hold ASCII letters"}, {{std::string(40, 'a')}, "longer than 32"},
  };
  for (const auto& [words, why] : cases) {
    try {
      ProfanityFilter filter(words);
      ADD_FAILURE() << "accepted " << words.back();
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
    }
  }
}

TEST(ProfanityFilter, ShippedListLoads) {
  // An empty list would block nothing, so loading without an error is not proof enough.
  EXPECT_GT(BadWordFilter::profanityFilter().BlackListWords().size(), 40u);
}

// The profile stores and announces only the filtered name, whoever hands it one.
TEST(UserNameFilter, ProfileStoresAndPublishesTheFilteredName) {
  testsupport::TempPrefs prefs("name_filter");
  std::string heard;
  auto sub =
      PlayerProfile::onPlayerNameUpdatedEvent.Subscribe([&](const std::string& n) { heard = n; });
  PlayerProfile::playerName("  big   shit ");
  // With an argument playerName sets the name, without one it reads it back.
  EXPECT_EQ(PlayerProfile::playerName(), "big ****");
  EXPECT_EQ(heard, "big ****");
}

}  // namespace
}  // namespace bluff
