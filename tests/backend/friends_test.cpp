// Friends on the real service: a stable friend code per player, adding by code making both
// players friends, refusals for unknown and own codes, and the online marker.
#include "backend/api/routes.h"
#include "backend_fixture.h"

namespace backend::testing {
namespace {

using nlohmann::json;

// Each helper takes a ticket and acts as that player, so a test can switch between the two sides
// of a friendship just by changing the ticket.
class FriendsTest : public BackendTest {
 protected:
  std::string Code(const std::string& ticket) {
    return client().Get(std::string(api::kFriendCodePath), ticket).json["friend_code"];
  }
  // Returns the full reply because the tests need the status and error code of refusals as well as
  // the new friend's details.
  Reply Add(const std::string& ticket, const std::string& code) {
    return client().Post(std::string(api::kFriendsPath), {{"friend_code", code}}, ticket);
  }
  json Friends(const std::string& ticket) {
    return client().Get(std::string(api::kFriendsPath), ticket).json["friends"];
  }
};

TEST_P(FriendsTest, AddingByCodeMakesBothPlayersFriends) {
  const auto alice = client().Login("device-alice");
  const auto bob = client().Login("device-bob");
  // The name is set before Bob adds Alice because the reply to the add is expected to show it
  // already.
  ASSERT_EQ(client()
                .Put(std::string(api::kDisplayNamePath), {{"display_name", "Alice"}},
                     alice.session_ticket)
                .status,
            200);
  const auto code = Code(alice.session_ticket);
  EXPECT_EQ(code.size(), 8u);
  EXPECT_EQ(Code(alice.session_ticket), code);  // stable
  EXPECT_NE(Code(bob.session_ticket), code);

  // Only Bob makes a request, and Alice confirms nothing. Her list is checked further down to show
  // that the one call filled in both sides.
  const auto added = Add(bob.session_ticket, code);
  ASSERT_EQ(added.status, 200) << added.body;
  EXPECT_EQ(added.json["already_friends"], false);
  EXPECT_EQ(added.json["friend"]["player_id"], alice.account.player_id);
  EXPECT_EQ(added.json["friend"]["display_name"], "Alice");
  EXPECT_EQ(added.json["friend"]["online"], true);

  const auto bobs = Friends(bob.session_ticket);
  ASSERT_EQ(bobs.size(), 1u);
  EXPECT_EQ(bobs[0]["player_id"], alice.account.player_id);
  const auto alices = Friends(alice.session_ticket);
  ASSERT_EQ(alices.size(), 1u);
  EXPECT_EQ(alices[0]["player_id"], bob.account.player_id);

  // Again, either way round: already friends, still one row each.
  EXPECT_EQ(Add(bob.session_ticket, code).json["already_friends"], true);
  // Alice now uses Bob's code, the opposite direction from the first add. The pair is already
  // linked, so this must not create a second entry.
  EXPECT_EQ(Add(alice.session_ticket, Code(bob.session_ticket)).json["already_friends"], true);
  EXPECT_EQ(Friends(alice.session_ticket).size(), 1u);
  EXPECT_EQ(Friends(bob.session_ticket).size(), 1u);
}

TEST_P(FriendsTest, UnknownOwnAndMalformedCodesAreRefused) {
  const auto alice = client().Login("device-alice");
  const auto own = Code(alice.session_ticket);
  // Carol exists so that the unknown-code row can steer clear of a code in use: it sends ZZZZ2222,
  // or ZZZZ3333 if Carol happens to hold the former.
  const auto carol = client().Login("device-carol");
  const auto carol_code = Code(carol.session_ticket);
  struct Case {
    std::string code;
    int status;
    std::string error;
  };
  const std::vector<Case> cases = {
      {own, 409, "own_friend_code"},
      {carol_code == "ZZZZ2222" ? "ZZZZ3333" : "ZZZZ2222", 404, "unknown_friend_code"},
      {"abc", 400, "invalid_request"},
      {"abcd2345", 400, "invalid_request"},  // the client upper-cases typed codes
      {"ABCD-2345", 400, "invalid_request"},
      {std::string(17, 'A'), 400, "invalid_request"},
  };
  for (const auto& c : cases) {
    const auto reply = Add(alice.session_ticket, c.code);
    EXPECT_EQ(reply.status, c.status) << c.code;
    EXPECT_EQ(reply.error_code(), c.error) << c.code;
  }
  // None of the refused codes may have left a friendship behind.
  EXPECT_TRUE(Friends(alice.session_ticket).empty());
  // Without a ticket the list is not readable at all.
  EXPECT_EQ(client().Get(std::string(api::kFriendsPath)).status, 401);
}

TEST_P(FriendsTest, AFriendSeenLongAgoIsShownOffline) {
  const auto alice = client().Login("device-alice");
  const auto bob = client().Login("device-bob");
  // The friendship is made before the restart, so the list read afterwards also shows that it was
  // stored and did not live only in the running service.
  ASSERT_EQ(Add(bob.session_ticket, Code(alice.session_ticket)).status, 200);
  // Ten minutes later only Bob has called since.
  StartBackend({"--test-clock-offset", "600"});
  // Logging in again gives Bob a call on the shifted clock, while Alice's last call stays about
  // 600 seconds in the past.
  const auto bob_again = client().Login("device-bob");
  const auto friends = Friends(bob_again.session_ticket);
  ASSERT_EQ(friends.size(), 1u);
  EXPECT_EQ(friends[0]["online"], false);
  // Once Alice returns, she sees Bob as online, because his calls came moments earlier on the same
  // shifted clock.
  const auto alice_again = client().Login("device-alice");
  EXPECT_EQ(Friends(alice_again.session_ticket)[0]["online"], true);
}

BLUFF_BACKEND_ENGINES(FriendsTest);

}  // namespace
}  // namespace backend::testing
