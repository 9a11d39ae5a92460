/*
 * Serves texts in the current language and tells subscribers when that language changes. Both
 * Reload and SetLanguage switch through ChangeTo, the one place that notifies.
 */
#include "l10n/localizer.h"

#include <utility>

namespace l10n {

UnknownLanguage::UnknownLanguage(std::string_view code)
    : std::invalid_argument("unknown language \"" + std::string(code) +
                            "\": not a column of the localisation table") {}

// table_ is declared before current_, so StartLanguage already sees the filled table.
Localizer::Localizer(TextTable table) : table_(std::move(table)), current_(StartLanguage()) {}

std::string Localizer::StartLanguage() const {
  if (table_.languages().empty() || table_.HasLanguage(kFallbackLanguage)) {
    return std::string(kFallbackLanguage);
  }
  return table_.languages().front();
}

void Localizer::Reload(TextTable table) {
  // The table goes in first, so that subscribers called by ChangeTo read the new texts.
  table_ = std::move(table);
  if (!table_.HasLanguage(current_)) ChangeTo(StartLanguage());
}

std::string Localizer::TextFor(std::string_view key) const {
  if (auto text = table_.Find(key, current_)) return std::string(*text);
  if (auto text = table_.Find(key, kFallbackLanguage)) return std::string(*text);
  return std::string(key);
}

void Localizer::SetLanguage(std::string_view code) {
  if (!table_.HasLanguage(code)) throw UnknownLanguage(code);
  ChangeTo(std::string(code));
}

void Localizer::ChangeTo(std::string code) {
  if (code == current_) return;
  // Stored before the call, so a handler that asks for TextFor gets the new language.
  current_ = std::move(code);
  language_changed_.Invoke(current_);
}

}  // namespace l10n
