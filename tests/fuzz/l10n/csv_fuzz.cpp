// Any bytes either load as a table or fail with a CsvError; nothing else may escape or crash.
// A table that loads must answer every lookup and every language switch consistently.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "l10n/csv.h"
#include "l10n/localizer.h"
#include "l10n/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const auto& record : l10n::ParseCsv(text)) {
      if (record.line == 0 || record.fields.empty()) std::abort();
    }
  } catch (const l10n::CsvError& e) {
    if (e.line() == 0) std::abort();
  }

  try {
    l10n::Localizer localizer(l10n::TextTable::Parse(text));
    const l10n::TextTable& table = localizer.table();
    for (const auto& language : table.languages()) {
      localizer.SetLanguage(language);
      if (localizer.CurrentLanguage() != language) std::abort();
      for (const auto& key : table.keys()) {
        if (localizer.TextFor(key).empty()) std::abort();  // at worst the key itself
      }
    }
  } catch (const l10n::CsvError&) {
  }
  return 0;
}
