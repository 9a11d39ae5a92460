#pragma once
// The localisation service: texts of the current language, switching language and telling
// subscribers when it changes.
#include <stdexcept>
#include <string>
#include <string_view>

// The engine's event header stands alone (no engine library): one subscription type everywhere.
#include "engine/core/event.h"
#include "l10n/text_table.h"

namespace l10n {

inline constexpr std::string_view kFallbackLanguage = "en";

class UnknownLanguage : public std::invalid_argument {
 public:
  explicit UnknownLanguage(std::string_view code);
};

class Localizer {
 public:
  // No texts: every key reads as itself, in English.
  Localizer() = default;
  // Starts in English when the table has it, otherwise in its first language.
  explicit Localizer(TextTable table);

  // Replaces the texts. The current language stays when the new table has it; otherwise the
  // service falls back as the constructor does and notifies the change.
  void Reload(TextTable table);

  // The key's text in the current language, else in English, else the key itself, so that a
  // missing text shows up on screen instead of an empty label.
  std::string TextFor(std::string_view key) const;

  const std::string& CurrentLanguage() const { return current_; }
  const TextTable& table() const { return table_; }

  // Throws UnknownLanguage for a code that is not a column of the table. Notifies subscribers
  // once when the language changes; choosing the current language again is no change.
  void SetLanguage(std::string_view code);

  using LanguageChanged = engine::Event<void(const std::string&)>;
  [[nodiscard]] engine::Subscription OnLanguageChanged(LanguageChanged::Handler callback) {
    return language_changed_.Subscribe(std::move(callback));
  }

 private:
  void ChangeTo(std::string code);
  std::string StartLanguage() const;

  TextTable table_;
  std::string current_{kFallbackLanguage};
  LanguageChanged language_changed_;
};

}  // namespace l10n
