// The texts that ship with the game: every key, in order, with a text in every language.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/ui/language_code.h"
#include "game/ui/lkeys.h"
#include "game/ui/localization.h"
#include "l10n/text_table.h"

namespace {

class ShippedTexts : public testing::Test {
 protected:
  void SetUp() override { table_ = &Shipped(); }
  // Read once for the suite; a file that does not load fails every test with its error.
  static const l10n::TextTable& Shipped() {
    static const l10n::TextTable table = l10n::TextTable::Load(BLUFF_TEXTS_CSV);
    return table;
  }
  const l10n::TextTable* table_ = nullptr;
};

TEST_F(ShippedTexts, ColumnsAreTheLanguagesInOrder) {
  std::vector<std::string> expected;
  for (auto code : bluff::kLanguageCodes) expected.emplace_back(bluff::LanguageCodeName(code));
  EXPECT_EQ(table_->languages(), expected);
}

TEST_F(ShippedTexts, RowsAreExactlyTheKeysInOrder) {
  const std::vector<std::string> expected(bluff::kLKeysNames.begin(), bluff::kLKeysNames.end());
  EXPECT_EQ(table_->keys(), expected);
}

TEST_F(ShippedTexts, EveryKeyHasATextInEveryLanguage) {
  for (auto name : bluff::kLKeysNames) {
    for (auto code : bluff::kLanguageCodes) {
      const auto text = table_->Find(name, bluff::LanguageCodeName(code));
      ASSERT_TRUE(text.has_value()) << name << " in " << bluff::LanguageCodeName(code);
      EXPECT_NE(text->find_first_not_of(" \t\n"), std::string_view::npos)
          << name << " in " << bluff::LanguageCodeName(code) << " is blank";
    }
  }
}

// The "{0}" and "{1:00}" slots of a text, in order of appearance.
std::multiset<std::string> Placeholders(std::string_view text) {
  std::multiset<std::string> found;
  for (std::size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    std::size_t i = open + 1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == open + 1) continue;
    const std::size_t close = text.find('}', i);
    if (close == std::string_view::npos) continue;
    if (close != i && text[i] != ':') continue;
    found.insert(std::string(text.substr(open, close - open + 1)));
  }
  return found;
}

// A translation that drops or invents a "{0}" would print a stray brace or lose a value.
TEST_F(ShippedTexts, PlaceholdersMatchEnglish) {
  ASSERT_EQ(Placeholders("a {0} b {1:00} {x} {2"), (std::multiset<std::string>{"{0}", "{1:00}"}));
  for (auto name : bluff::kLKeysNames) {
    const auto english = Placeholders(*table_->Find(name, "en"));
    for (auto code : bluff::kLanguageCodes) {
      EXPECT_EQ(Placeholders(*table_->Find(name, bluff::LanguageCodeName(code))), english)
          << name << " in " << bluff::LanguageCodeName(code);
    }
  }
}

// The translations are real: outside a few words every language shares (OK, Online, Ping...),
// a language's text differs from the English one.
TEST_F(ShippedTexts, TranslationsAreNotEnglishCopies) {
  for (auto code : bluff::kLanguageCodes) {
    if (code == bluff::LanguageCode::en) continue;
    int same_as_english = 0;
    for (auto name : bluff::kLKeysNames) {
      if (*table_->Find(name, "en") == *table_->Find(name, bluff::LanguageCodeName(code)))
        ++same_as_english;
    }
    EXPECT_LT(same_as_english, 10) << bluff::LanguageCodeName(code);
  }
}

TEST(ShippedTextsThroughTheGame, SwitchingLanguageChangesGetLocTxt) {
  bluff::InitLocalization(BLUFF_TEXTS_CSV);
  EXPECT_EQ(bluff::GetLocTxt(bluff::LKeys::RERTY), "Retry");
  EXPECT_EQ(bluff::GetLocTxt(bluff::LKeys::INVALIDROOMCODE), "Invalid Room Code");
  bluff::SetLanguage(bluff::LanguageCode::de);
  EXPECT_EQ(bluff::GetLocTxt(bluff::LKeys::QUIT), "Beenden");
  bluff::SetLanguage(bluff::LanguageCode::fr);
  EXPECT_EQ(bluff::GetLocTxt(bluff::LKeys::SETTINGS), "Paramètres");
  bluff::LocalizationService().Reload(l10n::TextTable{});
}

}  // namespace
