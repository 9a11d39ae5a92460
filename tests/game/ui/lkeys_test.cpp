/*
 * Pins the numbers and names of the text keys and languages, together with the lookups between
 * them, so that a reordered, renamed or added entry shows up here. Sample keys and the total fix
 * the numbering, and a walk over the whole range then shows that each name is unique and leads
 * back to its key. The remaining tests cover unknown input, the shared enumeration helpers and the
 * six languages. The tests share no state and can run in any order.
 */
#include "game/ui/lkeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/common/extension_utils.h"
#include "game/ui/language_code.h"

namespace {

using bluff::LKeys;

// Scenes store the numbers, so a few anchors across the range pin the order, the misspelt names
// included.
TEST(LKeys, NumbersAndNamesAreFixed) {
  // A key inserted or removed shifts all the numbers after it, so the first anchor that fails
  // shows in which stretch the list changed.
  struct Anchor {
    LKeys key;
    int number;
    const char* name;
  };
  for (const Anchor& a :
       {Anchor{LKeys::TITLE, 0, "TITLE"}, Anchor{LKeys::OK, 22, "OK"},
        Anchor{LKeys::NETWORKERROR, 43, "NETWORKERROR"}, Anchor{LKeys::RERTY, 71, "RERTY"},
        Anchor{LKeys::WENTOFFILINE, 77, "WENTOFFILINE"},
        Anchor{LKeys::SENDINGFREIENDREQUEST, 82, "SENDINGFREIENDREQUEST"},
        Anchor{LKeys::YOU, 110, "YOU"},
        Anchor{LKeys::WATCHGAINANDGETMOREREAWRDS, 125, "WATCHGAINANDGETMOREREAWRDS"},
        Anchor{LKeys::BADWORDINNAME, 141, "BADWORDINNAME"},
        Anchor{LKeys::BLUFFRULES5, 146, "BLUFFRULES5"},
        Anchor{LKeys::FRIENDCODE, 147, "FRIENDCODE"}, Anchor{LKeys::YOURRANK, 155, "YOURRANK"},
        Anchor{LKeys::CHOOSESTAKE, 160, "CHOOSESTAKE"},
        Anchor{LKeys::SHARETEXTCOPIED, 162, "SHARETEXTCOPIED"},
        Anchor{LKeys::PRIZEONITSWAY, 168, "PRIZEONITSWAY"}}) {
    EXPECT_EQ(static_cast<int>(a.key), a.number) << a.name;
    EXPECT_EQ(bluff::LKeysName(a.key), a.name);
  }
  // Numbering starts at 0 and the last anchor is 168, which makes 169 keys.
  EXPECT_EQ(bluff::kLKeysCount, 169u);
}

TEST(LKeys, NamesAreUniqueAndRoundTrip) {
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < bluff::kLKeysCount; ++i) {
    const auto key = static_cast<LKeys>(i);
    const std::string_view name = bluff::LKeysName(key);
    EXPECT_FALSE(name.empty()) << i;
    // The insertion reports false for a name already seen; with a repeated name the way back from
    // name to key could not be unique.
    EXPECT_TRUE(seen.insert(name).second) << "repeated name " << name;
    EXPECT_EQ(bluff::LKeysFromName(name), key) << name;
  }
}

TEST(LKeys, UnknownNamesAndNumbers) {
  EXPECT_EQ(bluff::LKeysFromName("RETRY"), std::nullopt) << "the data spells it RERTY";
  // Names are matched with their case, so "ok" does not find OK.
  EXPECT_EQ(bluff::LKeysFromName("ok"), std::nullopt);
  EXPECT_EQ(bluff::LKeysFromName(""), std::nullopt);
  // The first number past the last key gives an empty name.
  EXPECT_EQ(bluff::LKeysName(static_cast<LKeys>(169)), "");
}

// The shared enumeration helpers see the same names, so stored values and logs agree.
TEST(LKeys, SharedEnumHelpersUseTheSameNames) {
  EXPECT_EQ(bluff::ExtensionUtils::convertToString(LKeys::RERTY), "RERTY");
  // The next key is the one with the next number, here from 145 to 146, whatever the names
  // suggest.
  EXPECT_EQ(bluff::ExtensionUtils::NextEnum(LKeys::BLUFFRULES4), LKeys::BLUFFRULES5);
  EXPECT_EQ(bluff::ExtensionUtils::NextEnum(LKeys::BLUFFRULES5), LKeys::FRIENDCODE);
  EXPECT_EQ(bluff::ExtensionUtils::NextEnum(LKeys::CHOOSESTAKE), LKeys::PURCHASESUNAVAILABLE);
  EXPECT_EQ(bluff::ExtensionUtils::NextEnum(LKeys::SHARETEXTCOPIED), LKeys::DAILYREWARD);
  // The last key wraps round to the first one.
  EXPECT_EQ(bluff::ExtensionUtils::NextEnum(LKeys::PRIZEONITSWAY), LKeys::TITLE);
  EXPECT_EQ(bluff::ExtensionUtils::convertToString(bluff::LanguageCode::pt), "pt");
  EXPECT_EQ(bluff::ExtensionUtils::NextEnum(bluff::LanguageCode::pt), bluff::LanguageCode::en);
}

TEST(LanguageCode, NumbersAndNames) {
  using bluff::LanguageCode;
  struct Case {
    LanguageCode code;
    int number;
    const char* name;
  };
  for (const Case& c : {Case{LanguageCode::en, 0, "en"}, Case{LanguageCode::fr, 1, "fr"},
                        Case{LanguageCode::de, 2, "de"}, Case{LanguageCode::es, 3, "es"},
                        Case{LanguageCode::it, 4, "it"}, Case{LanguageCode::pt, 5, "pt"}}) {
    EXPECT_EQ(static_cast<int>(c.code), c.number);
    EXPECT_EQ(bluff::LanguageCodeName(c.code), c.name);
    EXPECT_EQ(bluff::LanguageCodeFromName(c.name), c.code);
  }
  // Language codes are matched with their case too, and a language the game lacks gives no value
  // instead of the default.
  EXPECT_EQ(bluff::LanguageCodeFromName("EN"), std::nullopt);
  EXPECT_EQ(bluff::LanguageCodeFromName("nl"), std::nullopt);
  EXPECT_EQ(bluff::LanguageCodeName(static_cast<LanguageCode>(6)), "");
  EXPECT_EQ(bluff::kDefaultLanguage, LanguageCode::en);
}

}  // namespace
