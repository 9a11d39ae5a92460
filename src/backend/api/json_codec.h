#pragma once
// Reading JSON from outside: parsing with a depth limit, and member readers whose errors name the
// member ("display_name: expected a string, got a number"). Every failure is a DecodeError.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace backend::api {

class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses `text` as one JSON value. Throws DecodeError for malformed text, invalid UTF-8 or
// nesting deeper than kMaxJsonDepth.
nlohmann::json ParseJson(std::string_view text);

// `json` must be an object; `what` names it in the error.
const nlohmann::json& RequireObject(const nlohmann::json& json, std::string_view what);

// Member readers for an object. Require* throw when the member is missing or of another type;
// Optional* leave `out` alone when the member is missing or null.
std::string RequireString(const nlohmann::json& object, const char* name);
std::int64_t RequireInteger(const nlohmann::json& object, const char* name);
bool RequireBool(const nlohmann::json& object, const char* name);
const nlohmann::json& RequireMember(const nlohmann::json& object, const char* name);
void OptionalString(const nlohmann::json& object, const char* name, std::string& out);
void OptionalBool(const nlohmann::json& object, const char* name, bool& out);

// The JSON kind of a value in words ("a number", "an object"), for messages.
const char* KindName(const nlohmann::json& value);

// Text -> T through FromJson, and T -> compact text through ToJson. Text that is not valid
// UTF-8 (an echo of a hostile path, say) is written with U+FFFD in place of the bad bytes.
template <typename T>
T Decode(std::string_view text) {
  T out;
  FromJson(ParseJson(text), out);
  return out;
}

template <typename T>
std::string Encode(const T& value) {
  return ToJson(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace backend::api
