#pragma once
// Standard Base64 (RFC 4648, with padding).
#include <optional>
#include <string>
#include <string_view>

namespace bluff::base64 {

std::string Encode(std::string_view bytes);
// The decoded bytes; none when the text is not Base64 (white space between groups is allowed).
std::optional<std::string> Decode(std::string_view text);

}  // namespace bluff::base64
