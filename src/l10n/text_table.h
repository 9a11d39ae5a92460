#pragma once
// Texts by key and language, read from a CSV whose first row is "key,<lang1>,<lang2>,..." and
// whose every other row is one key with one text per language.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "l10n/csv.h"

namespace l10n {

class TextTable {
 public:
  TextTable() = default;

  // Throws CsvError naming the line: bad quoting, no header, a header that does not start with
  // "key", an empty or repeated language, a row with the wrong column count, an empty or
  // repeated key.
  static TextTable Parse(std::string_view csv, const std::string& source = "csv");
  // As Parse; a file that cannot be read throws std::runtime_error naming it.
  static TextTable Load(const std::filesystem::path& path);

  const std::vector<std::string>& languages() const { return languages_; }
  bool HasLanguage(std::string_view code) const { return LanguageColumn(code).has_value(); }
  // Keys in file order.
  const std::vector<std::string>& keys() const { return keys_; }

  // The cell for key and language; nullopt when either is unknown or the cell is empty.
  std::optional<std::string_view> Find(std::string_view key, std::string_view language) const;

 private:
  std::optional<std::size_t> LanguageColumn(std::string_view code) const;

  std::vector<std::string> languages_;
  std::vector<std::string> keys_;
  // key -> one text per language, in the order of languages_
  std::unordered_map<std::string, std::vector<std::string>> rows_;
};

}  // namespace l10n
