/*
 * Converts property and call-argument values between the variant and its protobuf form, and prints
 * them for logs.
 */
#include "rooms/client/value.h"

#include "rooms/wire/rooms.pb.h"

namespace rooms {
namespace {
// Merges several lambdas into one visitor by inheriting all their call operators. Each variant
// alternative then picks the lambda of its exact type, so a bool never ends up in the integer
// branch.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;
}  // namespace

void ToWire(const Value& value, wire::Value& out) {
  std::visit(Overloaded{[&](std::int32_t v) { out.set_int_value(v); },
                        [&](bool v) { out.set_bool_value(v); },
                        [&](const std::string& v) { out.set_string_value(v); },
                        [&](float v) { out.set_float_value(v); }},
             value);
}

Value FromWire(const wire::Value& value) {
  switch (value.kind_case()) {
    case wire::Value::kBoolValue:
      return value.bool_value();
    case wire::Value::kStringValue:
      return value.string_value();
    case wire::Value::kFloatValue:
      return value.float_value();
    case wire::Value::kIntValue:
    case wire::Value::KIND_NOT_SET:
      break;
  }
  // A missing kind also gets here; protobuf getters return the default for a field that is not
  // set.
  return value.int_value();
}

// std::to_string prints floats with six decimals, so 1.5 becomes 1.500000f.
std::string Describe(const Value& value) {
  return std::visit(Overloaded{[](std::int32_t v) { return std::to_string(v); },
                               [](bool v) { return std::string(v ? "true" : "false"); },
                               [](const std::string& v) { return "\"" + v + "\""; },
                               [](float v) { return std::to_string(v) + "f"; }},
                    value);
}

}  // namespace rooms
