// Field checks: limits counted in characters where the text is a name, in bytes where it is a
// payload, and control characters kept out of one-line fields.
#include <gtest/gtest.h>

#include "backend/api/checks.h"
#include "backend/api/routes.h"

namespace backend::api {
namespace {

// Check gives a truthy result when it refuses a request, so EXPECT_FALSE marks accepted input here
// and in the tests below.
TEST(Checks, NamesCountCharactersNotBytes) {
  // 40 two-byte characters are 80 bytes and still a valid name.
  std::string name;
  // These two bytes are one UTF-8 character, so the loop builds 40 characters in 80 bytes.
  for (int i = 0; i < 40; ++i) name += "\xC3\xBC";
  EXPECT_EQ(CountChars(name), 40u);
  EXPECT_FALSE(Check(SetDisplayNameRequest{name}));
  // One ASCII letter more makes 41 characters, just past the limit.
  EXPECT_TRUE(Check(SetDisplayNameRequest{name + "a"}));
  EXPECT_TRUE(Check(SetDisplayNameRequest{""}));
}

TEST(Checks, OneLineFieldsRefuseControlCharacters) {
  // The string with a NUL needs its explicit length of 3: built from the literal alone it would
  // end at the NUL and be a plain "a".
  for (const std::string& bad :
       {std::string("a\nb"), std::string("a\tb"), std::string("a\0b", 3), std::string("a\x7f")}) {
    EXPECT_TRUE(Check(GuestLoginRequest{bad, true})) << bad;
    EXPECT_TRUE(CheckDataKey(bad));
  }
  EXPECT_FALSE(Check(GuestLoginRequest{"device id with spaces and 'quotes'", true}));
}

TEST(Checks, ValuesMayHoldNewlinesButNotNul) {
  EXPECT_FALSE(Check(UpdatePlayerDataRequest{{{"k", "line\nline"}}, Permission::kPrivate}));
  EXPECT_TRUE(
      Check(UpdatePlayerDataRequest{{{"k", std::string("a\0b", 3)}}, Permission::kPrivate}));
  // The limit itself is allowed: one byte over is refused here, and exactly kMaxDataValueBytes
  // passes below.
  EXPECT_TRUE(Check(UpdatePlayerDataRequest{{{"k", std::string(kMaxDataValueBytes + 1, 'v')}},
                                            Permission::kPrivate}));
  EXPECT_FALSE(Check(UpdatePlayerDataRequest{{{"k", std::string(kMaxDataValueBytes, 'v')}},
                                             Permission::kPrivate}));
}

TEST(Checks, UpdatesHoldOneToThirtyTwoKeys) {
  UpdatePlayerDataRequest update;
  EXPECT_TRUE(Check(update));
  // The numbered keys are all different, so each pass adds an entry instead of overwriting one.
  // Their empty values are accepted.
  for (std::size_t i = 0; i < kMaxKeysPerUpdate; ++i) update.data["k" + std::to_string(i)] = "";
  EXPECT_FALSE(Check(update));
  update.data["one-more"] = "";
  EXPECT_TRUE(Check(update));
}

TEST(Checks, CurrencyAmountsAreFromOneToTheLimit) {
  EXPECT_TRUE(Check(CurrencyChangeRequest{0, "k"}));
  EXPECT_TRUE(Check(CurrencyChangeRequest{-1, "k"}));
  EXPECT_FALSE(Check(CurrencyChangeRequest{1, "k"}));
  EXPECT_FALSE(Check(CurrencyChangeRequest{kMaxCurrencyAmount, "k"}));
  EXPECT_TRUE(Check(CurrencyChangeRequest{kMaxCurrencyAmount + 1, "k"}));
  EXPECT_TRUE(Check(CurrencyChangeRequest{5, ""}));
  EXPECT_TRUE(Check(CurrencyChangeRequest{5, std::string(kMaxIdempotencyKeyChars + 1, 'k')}));
}

TEST(Checks, EventBodiesAreBoundedObjects) {
  EventRequest event{"Login", nlohmann::json::object(), std::nullopt};
  EXPECT_FALSE(Check(event));
  event.body = nlohmann::json::array();
  EXPECT_TRUE(Check(event));
  // The value alone fills the limit, so the braces, quotes, key and colon around it take the JSON
  // text eight bytes over.
  event.body = {{"k", std::string(kMaxEventBodyBytes, 'x')}};
  EXPECT_TRUE(Check(event));
}

// Unlike Check, IsTicketShaped returns true for input it accepts.
TEST(Checks, TicketsAreThirtyTwoLowercaseHexDigits) {
  EXPECT_TRUE(IsTicketShaped(std::string(32, 'a')));
  EXPECT_FALSE(IsTicketShaped(std::string(32, 'A')));
  EXPECT_FALSE(IsTicketShaped(std::string(31, 'a')));
  // The length is right at 32, so only the "g", which is no hex digit, can cause the refusal.
  EXPECT_FALSE(IsTicketShaped(std::string(31, 'a') + "g"));
}

}  // namespace
}  // namespace backend::api
