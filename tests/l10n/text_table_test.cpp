/*
 * Checks that l10n::TextTable turns CSV text into languages, keys and cells, and that it rejects
 * malformed tables with a CsvError naming the line. Most cases parse strings in memory. The file
 * tests write real files into a temporary directory of their own, to cover what loading adds: raw
 * bytes, the file name in messages and a missing file.
 */
#include "l10n/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "l10n/csv.h"

namespace {

TEST(TextTable, ReadsHeaderKeysAndCells) {
  const auto table = l10n::TextTable::Parse(
      "key,en,de\n"
      "OK,OK,OK\n"
      "QUIT,\"Quit, now\",Beenden\n"
      "MISSING_DE,Only English,\n");
  EXPECT_EQ(table.languages(), (std::vector<std::string>{"en", "de"}));
  EXPECT_EQ(table.keys(), (std::vector<std::string>{"OK", "QUIT", "MISSING_DE"}));
  EXPECT_EQ(table.Find("QUIT", "en"), "Quit, now");
  EXPECT_EQ(table.Find("QUIT", "de"), "Beenden");
  // An empty cell, an unknown language and an unknown key all give nullopt, so a caller cannot
  // tell them apart by the result.
  EXPECT_EQ(table.Find("MISSING_DE", "de"), std::nullopt) << "an empty cell is no text";
  EXPECT_EQ(table.Find("QUIT", "fr"), std::nullopt);
  EXPECT_EQ(table.Find("NOPE", "en"), std::nullopt);
}

struct TableErrorCase {
  const char* name;
  std::string text;
  std::size_t line;
  std::string problem;
};

class TextTableErrors : public testing::TestWithParam<TableErrorCase> {};

TEST_P(TextTableErrors, NameTheLineAndTheProblem) {
  const TableErrorCase& c = GetParam();
  try {
    l10n::TextTable::Parse(c.text);
    FAIL() << "parsed: " << c.text;
  } catch (const l10n::CsvError& e) {
    EXPECT_EQ(e.line(), c.line) << e.what();
    EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextTableErrors,
    testing::Values(
        TableErrorCase{"empty_file", "", 1, "no header"},
        TableErrorCase{"header_without_key", "id,en\nA,a\n", 1, "must start with \"key\""},
        TableErrorCase{"header_without_language", "key\nA\n", 1, "no language"},
        TableErrorCase{"empty_language", "key,en,,de\n", 1, "empty language code in column 3"},
        TableErrorCase{"duplicate_language", "key,en,de,en\n", 1, "duplicate language \"en\""},
        TableErrorCase{"too_few_columns", "key,en,de\nA,a,b\nB,b\n", 3,
                       "wrong column count: expected 3, found 2"},
        TableErrorCase{"too_many_columns", "key,en\nA,a,b\n", 2,
                       "wrong column count: expected 2, found 3"},
        TableErrorCase{"empty_key", "key,en\nA,a\n,b\n", 3, "empty key"},
        TableErrorCase{"duplicate_key", "key,en\nA,a\nB,b\n\"multi\nline\",c\nA,d\n", 6,
                       "duplicate key \"A\" (first on line 2)"},
        TableErrorCase{"bad_quoting_passes_through", "key,en\nA,\"a\n", 2, "unterminated"}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives each test a directory holding only the files it writes.
class TextTableFile : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture running in parallel processes
    // do not delete each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("l10n_table_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    // Binary mode keeps "\r\n" and the BOM bytes as written on every platform. The temporary
    // stream is closed at the end of this statement, so the content is on disk before the path is
    // returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::filesystem::path dir_;
};

// If the BOM stayed in the first header cell, that cell would not equal "key" and loading would
// throw.
TEST_F(TextTableFile, LoadsAWindowsExportWithBom) {
  const auto table = l10n::TextTable::Load(
      Write("texts.csv", "\xEF\xBB\xBFkey,en,fr\r\nOK,OK,D'accord\r\nQUIT,Quit,Quitter\r\n"));
  EXPECT_EQ(table.languages(), (std::vector<std::string>{"en", "fr"}));
  EXPECT_EQ(table.Find("OK", "fr"), "D'accord");
}

TEST_F(TextTableFile, ErrorsNameTheFile) {
  const auto path = Write("broken.csv", "key,en\nA,a\nA,b\n");
  try {
    l10n::TextTable::Load(path);
    FAIL();
  } catch (const l10n::CsvError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("broken.csv:3: duplicate key", 0), 0u) << e.what();
  }
}

TEST_F(TextTableFile, MissingFileIsAnError) {
  // SetUp has already created the directory, so the file alone is missing.
  EXPECT_THROW(l10n::TextTable::Load(dir_ / "absent.csv"), std::runtime_error);
}

}  // namespace
