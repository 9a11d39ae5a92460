/*
 * Holds one settings object per thread and reads a "host:port" text into fresh settings whose
 * other fields keep their defaults.
 */
#include "game/online/online_settings.h"

#include <charconv>

namespace bluff::online {

OnlineSettings& OnlineSettings::ForThisThread() {
  static thread_local OnlineSettings settings;
  return settings;
}

std::optional<OnlineSettings> ParseRoomsAddress(const std::string& address, std::string* error) {
  // The last colon divides the text, so "a:b:80" gives host "a:b" and port 80.
  const size_t colon = address.rfind(':');
  auto fail = [&](const std::string& reason) -> std::optional<OnlineSettings> {
    if (error) *error = "rooms address '" + address + "': " + reason;
    return std::nullopt;
  };
  if (colon == std::string::npos || colon == 0) return fail("expected host:port");
  const std::string port = address.substr(colon + 1);
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  // The range is tested before the narrowing below, where 65536 would become 0.
  if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value == 0 ||
      value > 65535)
    return fail("the port must be 1 to 65535");
  OnlineSettings settings;
  settings.host = address.substr(0, colon);
  settings.port = static_cast<std::uint16_t>(value);
  return settings;
}

}  // namespace bluff::online
