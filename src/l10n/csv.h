#pragma once
// RFC 4180 CSV: comma-separated fields, fields in double quotes may hold commas, newlines and
// doubled quotes. Accepts LF or CRLF line ends and a leading UTF-8 byte-order mark, which
// spreadsheet exports add.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace l10n {

// A CSV or text table that cannot be read. what() reads "<source>:<line>: <problem>".
class CsvError : public std::runtime_error {
 public:
  CsvError(std::string source, std::size_t line, const std::string& problem);
  std::size_t line() const { return line_; }
  const std::string& problem() const { return problem_; }

 private:
  std::size_t line_;
  std::string problem_;
};

struct CsvRecord {
  std::size_t line = 0;  // 1-based line on which the record starts
  std::vector<std::string> fields;
};

// Empty lines are skipped: editors leave them at the end and they carry no record.
// `source` names the input in error messages (a file name, say).
std::vector<CsvRecord> ParseCsv(std::string_view text, const std::string& source = "csv");

}  // namespace l10n
