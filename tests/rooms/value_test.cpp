/*
 * Sends values through the wire message, its serialized bytes and back, and expects the same
 * content and the same kind. Two edge cases follow: a text literal and a wire value with nothing
 * set.
 */
#include "rooms/client/value.h"

#include <gtest/gtest.h>

#include <limits>

#include "rooms/wire/rooms.pb.h"

namespace rooms {
namespace {

TEST(Value, EveryKindRoundTripsThroughTheWire) {
  // false and the empty string are in the list because they equal their fields' defaults, and must
  // still come back as their own kind.
  const std::vector<Value> values = {std::int32_t{-5},
                                     std::numeric_limits<std::int32_t>::max(),
                                     true,
                                     false,
                                     std::string("Turn1"),
                                     std::string(),
                                     1.25f,
                                     -0.0f};
  for (const auto& value : values) {
    wire::Value encoded;
    ToWire(value, encoded);
    wire::Value reparsed;
    ASSERT_TRUE(reparsed.ParseFromString(encoded.SerializeAsString()));
    EXPECT_EQ(FromWire(reparsed), value) << Describe(value);
    EXPECT_EQ(FromWire(reparsed).index(), value.index()) << Describe(value);
  }
}

// A const char* converts to bool by a built-in conversion, which overload resolution prefers to
// the one to std::string.
TEST(Value, TextLiteralsBecomeStringsNotBooleans) {
  const Value value = "True";
  EXPECT_TRUE(std::holds_alternative<std::string>(value));
}

TEST(Value, EmptyWireValueReadsAsZero) {
  EXPECT_EQ(FromWire(wire::Value{}), Value(std::int32_t{0}));
}

}  // namespace
}  // namespace rooms
