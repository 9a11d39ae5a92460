/*
 * Turns outside text into a JSON tree and reads typed members from it, reporting each refusal as a
 * DecodeError. ParseJson comes first; RequireObject then confirms the shape, and the member
 * readers build on RequireMember, which settles whether a value is there before its type is
 * tested. References returned by RequireObject and RequireMember point into the caller's tree, so
 * that tree must outlive them.
 */
#include "backend/api/json_codec.h"

#include <limits>

#include "backend/api/routes.h"

namespace backend::api {

namespace {

std::string Member(const char* name) {
  return std::string(name) + ": ";
}

}  // namespace

nlohmann::json ParseJson(std::string_view text) {
  // The callback sees every value as it is opened (at the depth of its parent, the outermost
  // at 0); refusing depth here keeps a hostile
  // "[[[[..." from ever becoming a tree that later code walks recursively.
  const nlohmann::json::parser_callback_t limit_depth =
      [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // With a limit of 32, containers opening at depths 0 to 31 pass and the 33rd level is
        // refused. Plain values inside the deepest allowed container are not affected.
        if (depth >= kMaxJsonDepth && (event == nlohmann::json::parse_event_t::object_start ||
                                       event == nlohmann::json::parse_event_t::array_start)) {
          // DecodeError is not one of nlohmann's exceptions, so it passes the catch below with its
          // text unchanged.
          throw DecodeError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        // Returning false would silently drop the value from the tree instead of reporting it.
        return true;
      };
  try {
    return nlohmann::json::parse(text.begin(), text.end(), limit_depth);
  } catch (const nlohmann::json::exception& error) {
    // nlohmann's text is "[json.exception.parse_error.101] parse error at line 1, ...";
    // the part after the bracket is the useful one.
    std::string message = error.what();
    // A message without the bracket is kept whole.
    if (const auto end = message.find("] "); end != std::string::npos) {
      message = message.substr(end + 2);
    }
    throw DecodeError("malformed JSON: " + message);
  }
}

const char* KindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_float:
      return "a fractional number";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "a number";
    default:
      return "an unknown value";
  }
}

// Hands back the same reference, so the check can be nested inside a reader's call.
const nlohmann::json& RequireObject(const nlohmann::json& json, std::string_view what) {
  if (!json.is_object()) {
    throw DecodeError(std::string(what) + ": expected an object, got " + KindName(json));
  }
  return json;
}

// A null member counts as missing. On a value that is not an object, find() returns end(), which
// would also read as "missing"; calling RequireObject first gives the clearer error.
const nlohmann::json& RequireMember(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) throw DecodeError(Member(name) + "missing");
  return *found;
}

std::string RequireString(const nlohmann::json& object, const char* name) {
  const auto& value = RequireMember(object, name);
  if (!value.is_string()) {
    throw DecodeError(Member(name) + "expected a string, got " + KindName(value));
  }
  return value.get<std::string>();
}

std::int64_t RequireInteger(const nlohmann::json& object, const char* name) {
  const auto& value = RequireMember(object, name);
  // nlohmann counts unsigned numbers as integers too, so the unsigned case comes first.
  if (value.is_number_unsigned()) {
    // The parser stores non-negative numbers as unsigned, so an ordinary 5 takes this branch.
    // 9223372036854775807 still fits; one more is out of range.
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(number);
    }
    throw DecodeError(Member(name) + "number out of range");
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  // 1.0 ends here too, as "a fractional number": the stored kind decides, not whether the value is
  // whole.
  throw DecodeError(Member(name) + "expected a whole number, got " + KindName(value));
}

bool RequireBool(const nlohmann::json& object, const char* name) {
  const auto& value = RequireMember(object, name);
  if (!value.is_boolean()) {
    throw DecodeError(Member(name) + "expected a boolean, got " + KindName(value));
  }
  return value.get<bool>();
}

void OptionalString(const nlohmann::json& object, const char* name, std::string& out) {
  const auto found = object.find(name);
  // Only absence and null are forgiven; a member of another type still throws.
  if (found != object.end() && !found->is_null()) out = RequireString(object, name);
}

void OptionalBool(const nlohmann::json& object, const char* name, bool& out) {
  const auto found = object.find(name);
  if (found != object.end() && !found->is_null()) out = RequireBool(object, name);
}

}  // namespace backend::api
