#pragma once
// The game's languages. The numbers are stored and compared; the names are the column codes of
// the localisation table and the stored preference's values.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "game/common/enum_traits.h"

namespace bluff {

enum class LanguageCode { en = 0, fr = 1, de = 2, es = 3, it = 4, pt = 5 };

template <>
struct EnumTraits<LanguageCode> {
  using Member = EnumMember<LanguageCode>;  // spelt out: older clang deduces no aggregate types
  static constexpr std::array<Member, 6> members{
      Member{LanguageCode::en, "en"}, Member{LanguageCode::fr, "fr"},
      Member{LanguageCode::de, "de"}, Member{LanguageCode::es, "es"},
      Member{LanguageCode::it, "it"}, Member{LanguageCode::pt, "pt"}};
};

// Every language, in the order of their numbers (which is the column order of the texts file).
inline constexpr auto kLanguageCodes = [] {
  constexpr auto& members = EnumTraits<LanguageCode>::members;
  std::array<LanguageCode, members.size()> codes{};
  for (std::size_t i = 0; i < members.size(); ++i) codes[i] = members[i].value;
  return codes;
}();

inline constexpr LanguageCode kDefaultLanguage = LanguageCode::en;

// An empty name for a number that is no member.
constexpr std::string_view LanguageCodeName(LanguageCode code) {
  for (const auto& m : EnumTraits<LanguageCode>::members)
    if (m.value == code) return m.name;
  return {};
}

constexpr std::optional<LanguageCode> LanguageCodeFromName(std::string_view name) {
  return EnumFromName<LanguageCode>(name);
}

}  // namespace bluff
