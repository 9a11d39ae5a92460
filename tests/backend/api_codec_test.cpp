// The JSON form of the API types: what one end writes the other reads back, and what a hostile
// or careless sender writes is refused with the member named.
#include <gtest/gtest.h>

#include "backend/api/json_codec.h"
#include "backend/api/routes.h"
#include "backend/api/types.h"

namespace backend::api {
namespace {

TEST(ApiCodec, ALoginAnswerReadsBackAsWritten) {
  GuestLoginResponse answer;
  answer.session_ticket = std::string(32, 'f');
  answer.ticket_expires_at = 1767312000;
  answer.new_account = true;
  answer.account = {"9c1e4b7a2d5f8e03", "device", "Ada", "3", 1767225600};
  answer.player_data["playerXP"] = {"120", Permission::kPrivate, 5};
  // kPublic is the telling value: a permission lost on the way and replaced by kPrivate would fail
  // the check below.
  answer.player_data["facebookID"] = {"fb", Permission::kPublic, 6};
  // This is JSON kept as text: its quotes have to be escaped on the way out and restored on the
  // way in, not merged into the outer document.
  answer.title_data["shareurl"] = R"({"message":"hi"})";
  answer.currencies["CN"] = 1000;

  const auto back = Decode<GuestLoginResponse>(Encode(answer));
  EXPECT_EQ(back.session_ticket, answer.session_ticket);
  EXPECT_EQ(back.ticket_expires_at, answer.ticket_expires_at);
  EXPECT_TRUE(back.new_account);
  EXPECT_EQ(back.account.display_name, "Ada");
  EXPECT_EQ(back.account.avatar_url, "3");
  EXPECT_EQ(back.player_data.at("facebookID").permission, Permission::kPublic);
  EXPECT_EQ(back.player_data.at("playerXP").value, "120");
  EXPECT_EQ(back.title_data.at("shareurl"), R"({"message":"hi"})");
  EXPECT_EQ(back.currencies.at("CN"), 1000);
}

// An absent or null member must come out as its default: create_account true, permission private,
// body an object, client_time unset. "later" plays a member that the decoder does not know.
TEST(ApiCodec, UnknownMembersAreIgnoredAndNullCountsAsMissing) {
  const auto request =
      Decode<GuestLoginRequest>(R"({"custom_id": "d", "create_account": null, "later": [1]})");
  EXPECT_EQ(request.custom_id, "d");
  EXPECT_TRUE(request.create_account);
  const auto update = Decode<UpdatePlayerDataRequest>(R"({"data": {"k": "v"}})");
  EXPECT_EQ(update.permission, Permission::kPrivate);
  const auto event = Decode<EventRequest>(R"({"name": "Login"})");
  EXPECT_TRUE(event.body.is_object());
  EXPECT_FALSE(event.client_time);
}

TEST(ApiCodec, ErrorsNameTheMemberAndWhatWasWrong) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"custom_id": 5})", "custom_id: expected a string, got a number"},
      {R"({"create_account": true})", "custom_id: missing"},
      {R"("text")", "expected an object, got a string"},
      {R"({"custom_id": "d", "create_account": "yes"})", "create_account: expected a boolean"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Decode<GuestLoginRequest>(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const DecodeError& error) {
      // A part of the message is enough, so the full text may say more than the table does.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  // The amount is 2^64 - 1, which a signed 64-bit integer cannot hold; a plain conversion would
  // make it -1.
  EXPECT_THROW(Decode<CurrencyChangeRequest>(R"({"amount": 18446744073709551615,
                                                 "idempotency_key": "k"})"),
               DecodeError);
  // A fraction must be refused, as truncation would quietly turn 2.5 into 2.
  EXPECT_THROW(Decode<CurrencyChangeRequest>(R"({"amount": 2.5, "idempotency_key": "k"})"),
               DecodeError);
  EXPECT_THROW(Decode<UpdatePlayerDataRequest>(R"({"data": {"k": "v"}, "permission": "all"})"),
               DecodeError);
}

// Pins the limit from both sides: kMaxJsonDepth levels parse and one more does not. For a depth of
// 3 the helper builds "[[[]]]".
TEST(ApiCodec, DeepNestingIsRefusedBeforeItIsBuilt) {
  const auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
  };
  EXPECT_NO_THROW(ParseJson(nested(kMaxJsonDepth)));
  EXPECT_THROW(ParseJson(nested(kMaxJsonDepth + 1)), DecodeError);
  // Recursion this deep could exhaust the stack, so the depth has to be counted while parsing, not
  // afterwards.
  EXPECT_THROW(ParseJson(nested(100000)), DecodeError);
  // 0xC3 opens a two-byte sequence and needs a second byte in 0x80..0xBF, but 0x28 is "(".
  EXPECT_THROW(ParseJson("{\"a\": \"\xC3\x28\"}"), DecodeError);  // not UTF-8
  // A whole value followed by more text is refused, not cut off after the value.
  EXPECT_THROW(ParseJson("{} trailing"), DecodeError);
}

// The byte 0xFF occurs nowhere in UTF-8. The encoder is expected to put U+FFFD, written EF BF BD,
// in its place, so an error that quotes a malformed path can still be sent.
TEST(ApiCodec, InvalidUtf8InAnAnswerIsReplacedNotThrown) {
  const auto text = Encode(ErrorBody{"not_found", "no such call: GET /\xff"});
  EXPECT_NE(text.find("\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
}  // namespace backend::api
