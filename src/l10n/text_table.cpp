/*
 * Builds a table of texts by key and language from CSV and answers lookups in it. Parse validates
 * the header, then each row, and throws at the first problem, so no half-filled table gets out.
 * Each row's texts are stored in the order of languages_, which lets Find use a language's
 * position as the index into the row.
 */
#include "l10n/text_table.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace l10n {

namespace {

constexpr std::string_view kKeyColumn = "key";

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

}  // namespace

TextTable TextTable::Parse(std::string_view csv, const std::string& source) {
  std::vector<CsvRecord> records = ParseCsv(csv, source);
  if (records.empty()) {
    throw CsvError(source, 1, "no header: expected \"key,<language>,...\"");
  }

  TextTable table;
  const CsvRecord& header = records.front();
  // front() is valid because the CSV reader puts at least one field in each record.
  if (header.fields.front() != kKeyColumn) {
    throw CsvError(source, header.line,
                   "header must start with \"key\", found " + Quoted(header.fields.front()));
  }
  if (header.fields.size() < 2) {
    throw CsvError(source, header.line, "header names no language");
  }
  for (std::size_t i = 1; i < header.fields.size(); ++i) {
    const std::string& code = header.fields[i];
    if (code.empty()) {
      // Columns are reported counting from 1 with the key column included, so i = 2 is column 3.
      throw CsvError(source, header.line, "empty language code in column " + std::to_string(i + 1));
    }
    if (table.HasLanguage(code)) {
      throw CsvError(source, header.line, "duplicate language " + Quoted(code));
    }
    table.languages_.push_back(code);
  }

  std::unordered_map<std::string, std::size_t> first_line;
  for (std::size_t r = 1; r < records.size(); ++r) {
    CsvRecord& row = records[r];
    // Find indexes a row without a bounds check and relies on each row having one text per
    // language.
    if (row.fields.size() != header.fields.size()) {
      throw CsvError(source, row.line,
                     "wrong column count: expected " + std::to_string(header.fields.size()) +
                         ", found " + std::to_string(row.fields.size()));
    }
    std::string& key = row.fields.front();
    if (key.empty()) throw CsvError(source, row.line, "empty key");
    // When the key is already there, emplace inserts nothing and returns the earlier entry, whose
    // line goes into the message.
    if (auto [it, inserted] = first_line.emplace(key, row.line); !inserted) {
      throw CsvError(
          source, row.line,
          "duplicate key " + Quoted(key) + " (first on line " + std::to_string(it->second) + ")");
    }
    // Copied here because the key is moved into rows_ below.
    table.keys_.push_back(key);
    std::vector<std::string> texts(std::make_move_iterator(row.fields.begin() + 1),
                                   std::make_move_iterator(row.fields.end()));
    table.rows_.emplace(std::move(key), std::move(texts));
  }
  return table;
}

TextTable TextTable::Load(const std::filesystem::path& path) {
  // Binary mode leaves line ends as they are for the CSV reader to handle.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open localisation file " + path.string());
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error("cannot read localisation file " + path.string());
  return Parse(text, path.filename().string());
}

std::optional<std::size_t> TextTable::LanguageColumn(std::string_view code) const {
  for (std::size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i] == code) return i;
  return std::nullopt;
}

std::optional<std::string_view> TextTable::Find(std::string_view key,
                                                std::string_view language) const {
  const auto column = LanguageColumn(language);
  if (!column) return std::nullopt;
  const auto row = rows_.find(std::string(key));
  if (row == rows_.end()) return std::nullopt;
  const std::string& text = row->second[*column];
  if (text.empty()) return std::nullopt;
  // The view points into rows_, so it must not be used after the table is replaced or destroyed.
  return text;
}

}  // namespace l10n
