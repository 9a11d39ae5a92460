/*
 * Puts LKeys and LanguageCode in front of a Localizer that works with plain strings. The other
 * functions reach it through LocalizationService, so texts loaded on one thread are not there on
 * another.
 */
#include "game/ui/localization.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace bluff {

l10n::Localizer& LocalizationService() {
  static thread_local l10n::Localizer service;
  return service;
}

void InitLocalization(const std::filesystem::path& csv, std::string_view stored_language) {
  // Loaded and checked as a local table: a throw here or in the loop leaves before the service has
  // been touched.
  l10n::TextTable table = l10n::TextTable::Load(csv);
  for (LanguageCode code : kLanguageCodes) {
    if (!table.HasLanguage(LanguageCodeName(code))) {
      throw std::runtime_error(csv.filename().string() + ": no column for language \"" +
                               std::string(LanguageCodeName(code)) + "\"");
    }
  }
  l10n::Localizer& service = LocalizationService();
  service.Reload(std::move(table));
  const auto stored = LanguageCodeFromName(stored_language);
  service.SetLanguage(LanguageCodeName(stored.value_or(kDefaultLanguage)));
}

std::string GetLocTxt(LKeys key) {
  return LocalizationService().TextFor(LKeysName(key));
}

LanguageCode CurrentLanguage() {
  return LanguageCodeFromName(LocalizationService().CurrentLanguage()).value_or(kDefaultLanguage);
}

void SetLanguage(LanguageCode code) {
  LocalizationService().SetLanguage(LanguageCodeName(code));
}

int LocalizedFontSize(int styled_size, LanguageCode language) {
  if (language == LanguageCode::en) return styled_size;
  // A style of 30 becomes 25 in French, and one of 4 becomes 1 instead of -1.
  return std::max(1, styled_size - kNonEnglishFontShrink);
}

}  // namespace bluff
