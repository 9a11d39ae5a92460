#pragma once
// The game's languages. The numbers are stored and compared; the names are the column codes of
// the localisation table and the stored preference's values.
#include <array>
#include <optional>
#include <string_view>

namespace bluff {

enum class LanguageCode { en = 0, fr = 1, de = 2, es = 3, it = 4, pt = 5 };

inline constexpr std::array kLanguageCodes{LanguageCode::en, LanguageCode::fr, LanguageCode::de,
                                           LanguageCode::es, LanguageCode::it, LanguageCode::pt};

inline constexpr LanguageCode kDefaultLanguage = LanguageCode::en;

constexpr std::string_view LanguageCodeName(LanguageCode code) {
  constexpr std::array<std::string_view, kLanguageCodes.size()> names{"en", "fr", "de",
                                                                      "es", "it", "pt"};
  const auto index = static_cast<std::size_t>(code);
  return index < names.size() ? names[index] : std::string_view{};
}

constexpr std::optional<LanguageCode> LanguageCodeFromName(std::string_view name) {
  for (LanguageCode code : kLanguageCodes)
    if (LanguageCodeName(code) == name) return code;
  return std::nullopt;
}

}  // namespace bluff
