#pragma once
// How the player logged in; stored by member name.
#include "game/common/enum_traits.h"

namespace bluff {

enum class LoginType { None = 0, Guest = 1 };

template <>
struct EnumTraits<LoginType> {
  static constexpr std::array members{EnumMember{LoginType::None, "None"},
                                      EnumMember{LoginType::Guest, "Guest"}};
};

}  // namespace bluff
