/*
 * Tests the lookup of game texts with small tables written to disk, and the font size that goes
 * with each language. InitLocalization loads a table and sets the starting language, SetLanguage
 * changes it, and GetLocTxt reads from whatever is loaded at that moment. All of this goes through
 * one service that outlives the single test, so the fixture empties it afterwards. A table that
 * fails to load must leave the earlier texts and language in place.
 */
#include "game/ui/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bluff::LanguageCode;
using bluff::LKeys;

// English keeps even a size of 3. The other languages lose 5 but stop at 1: 6 gives 1, and 5 and
// 2, which would come to 0 and -3, give 1 as well.
TEST(LocalizedFontSize, EnglishKeepsTheStyledSizeOthersShrinkByFive) {
  struct Case {
    LanguageCode language;
    int styled;
    int expected;
  };
  for (const Case& c : {Case{LanguageCode::en, 40, 40}, Case{LanguageCode::fr, 40, 35},
                        Case{LanguageCode::de, 40, 35}, Case{LanguageCode::es, 30, 25},
                        Case{LanguageCode::it, 30, 25}, Case{LanguageCode::pt, 36, 31},
                        Case{LanguageCode::en, 3, 3}, Case{LanguageCode::de, 6, 1},
                        Case{LanguageCode::de, 5, 1}, Case{LanguageCode::pt, 2, 1}}) {
    EXPECT_EQ(bluff::LocalizedFontSize(c.styled, c.language), c.expected)
        << bluff::LanguageCodeName(c.language) << " " << c.styled;
  }
}

// Each test gets a fresh service state through its own small table on disk.
class Localization : public testing::Test {
 protected:
  // The directory carries the name of the test, so tests of this suite running side by side do not
  // overwrite each other's table.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("bluff_localization_" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    bluff::LocalizationService().Reload(l10n::TextTable{});
    std::filesystem::remove_all(dir_);
  }

  // The temporary stream closes at the end of its statement, so the file is complete when the path
  // is returned. A second call in the same test replaces the first table on disk.
  std::filesystem::path Write(const std::string& text) {
    const auto path = dir_ / "texts.csv";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The German cell of RERTY is left empty and BLUFFRULES1 has no row, for the two fallbacks; OK
  // differs only in Spanish.
  std::filesystem::path SixLanguages() {
    return Write(
        "key,en,fr,de,es,it,pt\n"
        "OK,OK,OK,OK,Aceptar,OK,OK\n"
        "QUIT,Quit,Quitter,Beenden,Salir,Esci,Sair\n"
        "RERTY,Retry,Réessayer,,Reintentar,Riprova,Tentar novamente\n");
  }

  std::filesystem::path dir_;
};

TEST_F(Localization, TextsFollowTheLanguage) {
  bluff::InitLocalization(SixLanguages());
  EXPECT_EQ(bluff::CurrentLanguage(), LanguageCode::en);
  EXPECT_EQ(bluff::GetLocTxt(LKeys::QUIT), "Quit");
  bluff::SetLanguage(LanguageCode::de);
  EXPECT_EQ(bluff::CurrentLanguage(), LanguageCode::de);
  EXPECT_EQ(bluff::GetLocTxt(LKeys::QUIT), "Beenden");
  EXPECT_EQ(bluff::GetLocTxt(LKeys::RERTY), "Retry") << "empty cell falls back to English";
  EXPECT_EQ(bluff::GetLocTxt(LKeys::BLUFFRULES1), "BLUFFRULES1") << "missing key shows its name";
}

TEST_F(Localization, StartsInTheStoredLanguage) {
  bluff::InitLocalization(SixLanguages(), "es");
  EXPECT_EQ(bluff::CurrentLanguage(), LanguageCode::es);
  EXPECT_EQ(bluff::GetLocTxt(LKeys::OK), "Aceptar");
}

TEST_F(Localization, AnUnknownStoredLanguageStartsInEnglish) {
  bluff::InitLocalization(SixLanguages(), "klingon");
  EXPECT_EQ(bluff::CurrentLanguage(), LanguageCode::en);
}

TEST_F(Localization, SwitchingNotifiesSubscribersOnce) {
  bluff::InitLocalization(SixLanguages());
  // Declared before the subscription, so it is destroyed after it and the callback never writes to
  // a dead list.
  std::vector<std::string> seen;
  auto subscription = bluff::LocalizationService().OnLanguageChanged(
      [&](const std::string& code) { seen.push_back(code); });
  bluff::SetLanguage(LanguageCode::it);
  EXPECT_EQ(seen, (std::vector<std::string>{"it"}));
  EXPECT_EQ(bluff::LocalizedFontSize(30, bluff::CurrentLanguage()), 25);
  bluff::SetLanguage(LanguageCode::en);
  EXPECT_EQ(bluff::LocalizedFontSize(30, bluff::CurrentLanguage()), 30);
}

TEST_F(Localization, ATableWithoutEveryLanguageIsRefusedAndTheOldTextsStay) {
  bluff::InitLocalization(SixLanguages(), "fr");
  try {
    // The pt column is missing, and the error has to name it. The file of the first table is
    // overwritten here, so the French text below can come only from memory.
    bluff::InitLocalization(Write("key,en,fr,de,es,it\nQUIT,Quit,Quitter,Beenden,Salir,Esci\n"));
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"pt\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(bluff::CurrentLanguage(), LanguageCode::fr);
  EXPECT_EQ(bluff::GetLocTxt(LKeys::QUIT), "Quitter");
}

TEST_F(Localization, ABrokenTableStopsWithItsLineAndTheOldTextsStay) {
  bluff::InitLocalization(SixLanguages());
  try {
    bluff::InitLocalization(Write("key,en,fr,de,es,it,pt\nOK,OK,OK,OK,OK,OK,OK\nQUIT,\"Quit\n"));
    FAIL();
  } catch (const l10n::CsvError& e) {
    EXPECT_EQ(e.line(), 3u);
  }
  EXPECT_EQ(bluff::GetLocTxt(LKeys::QUIT), "Quit");
}

}  // namespace
