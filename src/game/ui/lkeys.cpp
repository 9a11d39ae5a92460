/*
 * Converts between LKeys members and their names; a number beyond the table gives an empty name.
 */
#include "game/ui/lkeys.h"

namespace bluff {

std::string_view LKeysName(LKeys key) {
  const auto index = static_cast<std::size_t>(key);
  return index < kLKeysNames.size() ? kLKeysNames[index] : std::string_view{};
}

std::optional<LKeys> LKeysFromName(std::string_view name) {
  return EnumFromName<LKeys>(name);
}

}  // namespace bluff
