#pragma once
// Enumerations the game walks through or prints by name list their members once, in declaration
// order, by specialising EnumTraits:
//
//   template <> struct bluff::EnumTraits<GameMode> {
//     static constexpr std::array members{EnumMember{GameMode::Online, "Online"}, ...};
//   };
//
// C++ has no reflection over enumerators, so this list is what ExtensionUtils::NextEnum and
// ExtensionUtils::convertToString read, and what the configuration loader parses names with.
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

namespace bluff {

template <class E>
struct EnumMember {
  E value;
  std::string_view name;
};

template <class E>
struct EnumTraits;  // specialised per enumeration

template <class E>
concept ListedEnum = std::is_enum_v<E> && requires {
  { EnumTraits<E>::members.size() } -> std::convertible_to<std::size_t>;
};

// The member called `name`, if the enumeration has one.
template <ListedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& m : EnumTraits<E>::members)
    if (m.name == name) return m.value;
  return std::nullopt;
}

}  // namespace bluff
