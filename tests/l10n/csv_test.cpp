/*
 * Feeds literal CSV text to l10n::ParseCsv and checks what comes back: the fields, the line each
 * record starts on, and the CsvError for malformed quoting. Valid input goes through FieldsOf,
 * which drops the line numbers so that a whole result compares with a nested literal. Line numbers
 * are checked apart, on input where records and physical lines drift away from each other. The
 * cases share no state, so they can run in any order.
 */
#include "l10n/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::vector<std::string>>;

Fields FieldsOf(const std::vector<l10n::CsvRecord>& records) {
  Fields out;
  for (const auto& r : records) out.push_back(r.fields);
  return out;
}

struct QuotingCase {
  // Becomes the suffix of the test's name through the lambda below, so it must be unique in the
  // table and hold letters, digits and underscores only.
  const char* name;
  std::string text;
  Fields expected;
};

class CsvQuoting : public testing::TestWithParam<QuotingCase> {};

TEST_P(CsvQuoting, ReadsFields) {
  EXPECT_EQ(FieldsOf(l10n::ParseCsv(GetParam().text)), GetParam().expected);
}

// In "only_a_quote" the outer two of the four quotes delimit the field and the inner doubled pair
// yields one quote. A line of bare commas still counts as a record, ",," giving three empty
// fields, while a line with nothing before its LF or CRLF gives none.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvQuoting,
    testing::Values(QuotingCase{"plain", "a,b,c\nd,e,f\n", {{"a", "b", "c"}, {"d", "e", "f"}}},
                    QuotingCase{"no_final_newline", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
                    QuotingCase{"comma_in_quotes", "k,\"one, two\"\n", {{"k", "one, two"}}},
                    QuotingCase{
                        "doubled_quotes", "k,\"say \"\"Open\"\"!\"\n", {{"k", "say \"Open\"!"}}},
                    QuotingCase{"only_a_quote", "k,\"\"\"\"\n", {{"k", "\""}}},
                    QuotingCase{"newline_in_quotes",
                                "k,\"line 1\nline 2\"\nx,y\n",
                                {{"k", "line 1\nline 2"}, {"x", "y"}}},
                    QuotingCase{"crlf_in_quotes_reads_as_lf", "k,\"a\r\nb\"\r\n", {{"k", "a\nb"}}},
                    QuotingCase{"crlf_line_ends", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
                    QuotingCase{"bom", "\xEF\xBB\xBFkey,en\nA,x\n", {{"key", "en"}, {"A", "x"}}},
                    QuotingCase{"bom_then_quoted", "\xEF\xBB\xBF\"key\",en\n", {{"key", "en"}}},
                    QuotingCase{"empty_fields", ",,\n", {{"", "", ""}}},
                    QuotingCase{"empty_quoted_field", "a,\"\",b\n", {{"a", "", "b"}}},
                    QuotingCase{"utf8_kept", "k,Größe «ça»\n", {{"k", "Größe «ça»"}}},
                    QuotingCase{"blank_lines_skipped", "a\n\n\r\nb\n\n", {{"a"}, {"b"}}},
                    QuotingCase{"empty_input", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Csv, RecordsKnowTheLineTheyStartOn) {
  const auto records = l10n::ParseCsv("a,\"two\nlines\"\r\nb\n\nc\n");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].line, 1u);
  EXPECT_EQ(records[1].line, 3u);
  EXPECT_EQ(records[2].line, 5u);
}

struct ErrorCase {
  const char* name;
  std::string text;
  std::size_t line;
  std::string problem;  // part of the message
};

class CsvErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CsvErrors, NameTheLine) {
  const ErrorCase& c = GetParam();
  try {
    l10n::ParseCsv(c.text, "texts.csv");
    FAIL() << "parsed: " << c.text;
  } catch (const l10n::CsvError& e) {
    EXPECT_EQ(e.line(), c.line);
    EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    // Searching backwards from position 0 can match only at the start, so this checks a prefix
    // such as "texts.csv:2: ".
    EXPECT_EQ(std::string(e.what()).rfind("texts.csv:" + std::to_string(c.line) + ": ", 0), 0u)
        << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvErrors,
    testing::Values(
        // An unterminated quote swallows the rest of the file; the line it opened on is the one
        // to fix.
        ErrorCase{"unterminated_quote", "a,b\nc,\"open\nd,e\nf,g\n", 2, "unterminated"},
        ErrorCase{"unterminated_at_end", "a,\"", 1, "unterminated"},
        ErrorCase{"quote_inside_plain_field", "a,b\nc,d\"e\n", 2, "quote inside an unquoted"},
        ErrorCase{"text_after_closing_quote", "a\nb\n\"x\"y,z\n", 3, "after a closing quote"},
        ErrorCase{"after_multiline_field", "k,\"1\n2\n3\"x\n", 3, "after a closing quote"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
