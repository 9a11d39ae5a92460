#pragma once
// The typed values of remote-call arguments and room properties.

#include <cstdint>
#include <string>
#include <variant>

namespace rooms {

namespace wire {
class Value;
}

using Value = std::variant<std::int32_t, bool, std::string, float>;

void ToWire(const Value& value, wire::Value& out);
// A wire value without a kind reads as the integer 0.
Value FromWire(const wire::Value& value);

// For logs and tests: 7, true, "text", 1.5f.
std::string Describe(const Value& value);

}  // namespace rooms
