/*
 * Splits CSV text into records in a single forward pass. ReadAll skips empty lines and calls
 * ReadRecord, which picks the plain or the quoted reader for each field by its first character.
 * All of them advance the same position and line counter, and malformed quoting stops the parse
 * with a CsvError.
 */
#include "l10n/csv.h"

namespace l10n {

CsvError::CsvError(std::string source, std::size_t line, const std::string& problem)
    : std::runtime_error(source + ":" + std::to_string(line) + ": " + problem),
      line_(line),
      problem_(problem) {}

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

class CsvReader {
 public:
  CsvReader(std::string_view text, const std::string& source) : text_(text), source_(source) {
    if (text_.starts_with(kUtf8Bom)) pos_ = kUtf8Bom.size();
  }

  std::vector<CsvRecord> ReadAll() {
    std::vector<CsvRecord> records;
    while (!AtEnd()) {
      if (AtLineEnd()) {  // an empty line
        SkipLineEnd();
        continue;
      }
      records.push_back(ReadRecord());
    }
    return records;
  }

 private:
  // Peek and AtLineEnd index the text unchecked, so AtEnd must be ruled out before either is
  // called.
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return text_[pos_]; }
  bool AtLineEnd() const { return Peek() == '\n' || Peek() == '\r'; }

  // CRLF, LF or a lone CR ends a line.
  void SkipLineEnd() {
    // CRLF is stepped over as a pair, so it counts as one line in error messages.
    if (Peek() == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }

  [[noreturn]] void Fail(std::size_t line, const std::string& problem) const {
    throw CsvError(source_, line, problem);
  }

  CsvRecord ReadRecord() {
    CsvRecord record;
    record.line = line_;
    while (true) {
      // AtEnd is tested before Peek because a trailing comma may end the text: "a," yields "a" and
      // an empty field.
      record.fields.push_back(AtEnd() || Peek() != '"' ? ReadPlainField() : ReadQuotedField());
      if (AtEnd()) break;
      if (AtLineEnd()) {
        SkipLineEnd();
        break;
      }
      ++pos_;  // the comma
    }
    return record;
  }

  std::string ReadPlainField() {
    const std::size_t start = pos_;
    while (!AtEnd() && Peek() != ',' && !AtLineEnd()) {
      if (Peek() == '"') Fail(line_, "quote inside an unquoted field (quote the whole field)");
      ++pos_;
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  std::string ReadQuotedField() {
    // Remembered because line_ moves on with each line break in the cell, while an unterminated
    // field is reported where its quote opened.
    const std::size_t opened_on = line_;
    ++pos_;  // the opening quote
    std::string field;
    while (true) {
      if (AtEnd()) Fail(opened_on, "unterminated quoted field");
      const char c = Peek();
      if (c == '"') {
        // A doubled quote stands for one literal quote, so "a""b" in quotes reads as a"b; a single
        // one closes the field.
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
          field += '"';
          pos_ += 2;
          continue;
        }
        ++pos_;  // the closing quote
        break;
      }
      if (c == '\n' || c == '\r') {
        // A line break inside a cell reads as "\n" whichever line ends the file uses.
        SkipLineEnd();
        field += '\n';
        continue;
      }
      field += c;
      ++pos_;
    }
    // After the closing quote only a comma, a line end or the end of the text may follow; "a"b is
    // an error.
    if (!AtEnd() && Peek() != ',' && !AtLineEnd()) {
      Fail(line_, "unexpected character after a closing quote");
    }
    return field;
  }

  std::string_view text_;
  const std::string& source_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
};

}  // namespace

std::vector<CsvRecord> ParseCsv(std::string_view text, const std::string& source) {
  return CsvReader(text, source).ReadAll();
}

}  // namespace l10n
