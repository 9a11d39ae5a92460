// Hostile input: SQL in every text field is stored and returned as it was sent and does nothing
// else; bodies too large, malformed or of the wrong shape are answered 4xx with the reason.
#include "backend/api/routes.h"
#include "backend_fixture.h"

namespace backend::testing {
namespace {

using nlohmann::json;

// Strings that would change a statement that spliced them in.
const char* const kHostile[] = {
    "'; DROP TABLE players; --",
    "\"; DROP TABLE player_data; --",
    "' OR '1'='1",
    "1; DELETE FROM currency_balances",
    "x'); UPDATE currency_balances SET balance = 999999999; --",
    "$1 $2 ?1 ? :name @p",
    "\\'; SELECT pg_sleep(5); --",
    "Robert'); DROP TABLE sessions;--",
    "%' UNION SELECT ticket_hash FROM sessions --",
    "😀 ünïcödé \\ \" '",
};

class SecurityTest : public BackendTest {};

// Sends each string through the calls that take text: identifier, display name, avatar URL, player
// data, idempotency key, event and title data. Most answers are compared at once with what was
// sent, a second login reads the stored values again, and the bystander's data after the loop
// shows whether anything reached beyond the string's own player.
TEST_P(SecurityTest, HostileTextIsStoredAndReturnedVerbatimWithNoOtherEffect) {
  // A bystander whose data must come through untouched.
  const auto bystander = client().Login("device-bystander");
  // This value and the untouched starting balance are compared after the loop. A spliced UPDATE or
  // DELETE without a player condition would change what the bystander sees.
  ASSERT_EQ(client()
                .Put(PlayerDataPath(bystander.account.player_id), {{"data", {{"playerXP", "7"}}}},
                     bystander.session_ticket)
                .status,
            200);

  // Each literal becomes a std::string, so the comparisons below are of text and not of pointers.
  for (const std::string hostile : kHostile) {
    SCOPED_TRACE(hostile);
    const auto login = client().Login(hostile);
    // An identifier such as ' OR '1'='1 spliced into a lookup would match an existing player and
    // log in as them, so a new account is the proof that it was taken as plain text.
    EXPECT_TRUE(login.new_account);
    EXPECT_EQ(login.account.custom_id, hostile);
    const auto& ticket = login.session_ticket;
    // Display names hold at most 40 characters. substr counts bytes, but the one string with
    // multibyte characters is shorter than 40 bytes, so no character is cut in half.
    const auto name = hostile.substr(0, 40);
    EXPECT_EQ(client()
                  .Put(std::string(api::kDisplayNamePath), {{"display_name", name}}, ticket)
                  .json["display_name"],
              name);
    EXPECT_EQ(client()
                  .Put(std::string(api::kAvatarUrlPath), {{"avatar_url", hostile}}, ticket)
                  .json["avatar_url"],
              hostile);
    const auto path = PlayerDataPath(login.account.player_id);
    ASSERT_EQ(client()
                  .Put(path, {{"data", {{hostile, hostile}}}, {"permission", "public"}}, ticket)
                  .status,
              200);
    // The string is now a key in the address as well, so this read covers the lookup by key and
    // not just the storing.
    const auto read = client().Get(PlayerDataPath(login.account.player_id, {hostile}), ticket);
    EXPECT_EQ(read.json["data"][hostile]["value"], hostile);
    // A new player starts with 1000 CN, so adding 1 gives 1001. The string that sets balances to
    // 999999999 would show up here.
    const auto added = client().Post(std::string(api::kCurrenciesPath) + "/CN/add",
                                     {{"amount", 1}, {"idempotency_key", hostile}}, ticket);
    EXPECT_EQ(added.json["balance"], 1001);
    // The event is not read back; the check is that the service accepts it, and the login below
    // shows the player's values unchanged after it.
    EXPECT_EQ(client()
                  .Post(std::string(api::kEventsPath),
                        {{"name", hostile.substr(0, 64)}, {"body", {{hostile, hostile}}}}, ticket)
                  .status,
              200);
    // Title data is written by the admin program straight to the database and then read through
    // the running service, so both sides have to treat the string as text.
    ASSERT_EQ(RunAdmin(database(), {"set-title-data", hostile, hostile}).exit_code, 0);
    // Without UrlEncode, characters such as %, ? and spaces would alter the query instead of
    // reaching the service as part of the key.
    const auto title =
        client().Get(std::string(api::kTitleDataPath) + "?key=" + UrlEncode(hostile), ticket);
    EXPECT_EQ(title.json["data"][hostile], hostile);

    // The same identifier has to find the same player again, and the fields now come from a fresh
    // login instead of the replies to the updates. The balance is still 1001, so nothing since the
    // add has changed it.
    const auto again = client().Login(hostile);
    EXPECT_FALSE(again.new_account);
    EXPECT_EQ(again.account.player_id, login.account.player_id);
    EXPECT_EQ(again.account.display_name, name);
    EXPECT_EQ(again.account.avatar_url, hostile);
    EXPECT_EQ(again.currencies.at("CN"), 1001);
  }

  const auto after = client().Login("device-bystander");
  EXPECT_FALSE(after.new_account);
  // One entry means that no other player's keys ended up here.
  EXPECT_EQ(after.player_data.size(), 1u);
  EXPECT_EQ(after.player_data.at("playerXP").value, "7");
  EXPECT_EQ(after.currencies.at("CN"), 1000);
  // Title data is shared by all players, and each string was set under its own key, so the count
  // shows that none was lost, merged with another or added.
  EXPECT_EQ(after.title_data.size(), std::size(kHostile));
  // A player id made of SQL is just an unknown player.
  EXPECT_EQ(client().Get(PlayerDataPath("' OR '1'='1"), after.session_ticket).status, 404);
}

// Each row of the table is one request with the status, error code and piece of the message it
// must get. Checking all three keeps a request that is refused for some other reason from passing.
TEST_P(SecurityTest, BadRequestsAreAnswered4xxWithTheReason) {
  // The limit is lowered so that the row with 5000 letters exceeds it while the bodies of the
  // other rows stay below, leaving them to fail for their own reasons.
  StartBackend({"--max-body-bytes", "4096"});
  const auto login = client().Login("device-fuzzy");
  const auto& ticket = login.session_ticket;
  const auto data_path = PlayerDataPath(login.account.player_id);
  // The brackets match, so this is well-formed JSON of 200 bytes and only its depth of 100 can be
  // the reason for the refusal.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  const struct {
    const char* name;
    const char* method;
    std::string path;
    std::string body;
    int status;
    const char* code;
    // Searched for inside the message, so the wording around it can change without breaking the
    // test.
    const char* message_part;
  } cases[] = {
      {"oversized body", "POST", std::string(api::kGuestLoginPath),
       R"({"custom_id":")" + std::string(5000, 'a') + R"("})", 413, "payload_too_large", "larger"},
      {"malformed JSON", "POST", std::string(api::kGuestLoginPath), R"({"custom_id": )", 400,
       "invalid_json", "malformed JSON"},
      {"not UTF-8", "POST", std::string(api::kGuestLoginPath), "{\"custom_id\": \"\xff\xfe\"}", 400,
       "invalid_json", "malformed JSON"},
      {"nested too deep", "POST", std::string(api::kEventsPath), deep, 400, "invalid_json",
       "deeper"},
      {"array body", "POST", std::string(api::kGuestLoginPath), "[]", 400, "invalid_request",
       "expected an object"},
      {"number for text", "POST", std::string(api::kGuestLoginPath), R"({"custom_id": 12})", 400,
       "invalid_request", "custom_id: expected a string, got a number"},
      {"missing member", "POST", std::string(api::kGuestLoginPath), R"({})", 400, "invalid_request",
       "custom_id: missing"},
      {"empty identifier", "POST", std::string(api::kGuestLoginPath), R"({"custom_id": ""})", 400,
       "invalid_request", "custom_id: must not be empty"},
      {"control character", "POST", std::string(api::kGuestLoginPath), R"({"custom_id": "a\nb"})",
       400, "invalid_request", "control characters"},
      {"long name", "PUT", std::string(api::kDisplayNamePath),
       R"({"display_name": ")" + std::string(41, 'n') + R"("})", 400, "invalid_request",
       "41 characters, at most 40"},
      {"NUL in a value", "PUT", data_path, R"({"data": {"k": "a\u0000b"}})", 400, "invalid_request",
       "NUL"},
      {"value not text", "PUT", data_path, R"({"data": {"k": 5}})", 400, "invalid_request",
       "data.k: expected a string"},
      {"bad permission", "PUT", data_path, R"({"data": {"k": "v"}, "permission": "secret"})", 400,
       "invalid_request", "permission"},
      {"empty update", "PUT", data_path, R"({"data": {}})", 400, "invalid_request",
       "at least one key"},
      {"event body not an object", "POST", std::string(api::kEventsPath),
       R"({"name": "Login", "body": "text"})", 400, "invalid_request", "body: expected an object"},
      {"boolean for a number", "POST", std::string(api::kCurrenciesPath) + "/CN/add",
       R"({"amount": true, "idempotency_key": "k"})", 400, "invalid_request",
       "amount: expected a whole number"},
      {"unknown path", "GET", "/v1/nothing", "", 404, "not_found", "no such call"},
      {"wrong method", "GET", std::string(api::kGuestLoginPath), "", 405, "method_not_allowed",
       "use POST"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The body goes out as raw text, because a cut-off document or invalid UTF-8 could not be sent
    // as a JSON value. The ticket is sent with every row, so a missing login is never the cause of
    // a refusal.
    const auto reply = client().Call(c.method, c.path, c.body, ticket);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.error_code(), c.code) << reply.body;
    // value() gives an empty text when there is no message, so the search fails as a normal check
    // instead of throwing.
    EXPECT_NE(reply.json["error"].value("message", "").find(c.message_part), std::string::npos)
        << reply.body;
  }
  // None of it hurt the service or the player.
  EXPECT_EQ(client().Get(std::string(api::kAccountPath), ticket).status, 200);
  // The balance is still the starting 1000, so the refused add with a boolean amount credited
  // nothing.
  EXPECT_EQ(client().Login("device-fuzzy").currencies.at("CN"), 1000);
}

// TEST_P only defines the cases; they run once parameters are supplied for the fixture, so this
// line has to stay.
BLUFF_BACKEND_ENGINES(SecurityTest);

}  // namespace
}  // namespace backend::testing
