// Login, session tickets and the service itself: accounts are made once and found after, tickets
// are checked on every call, expire, and are accepted by every instance over the database.
#include <signal.h>

#include <thread>

#include "backend/api/routes.h"
#include "backend_fixture.h"

namespace backend::testing {
namespace {

using nlohmann::json;

// Adds nothing to BackendTest; it gives these cases a suite name of their own. GetParam() is the
// Engine that a case runs on.
class SessionTest : public BackendTest {};

// Three logins with two identifiers: the same identifier must lead to the same player, a different
// one to another player, and only the first login of an identifier may report a new account.
TEST_P(SessionTest, LoginCreatesTheAccountOnceThenFindsIt) {
  const auto first = client().Login("device-0001");
  EXPECT_TRUE(first.new_account);
  EXPECT_EQ(first.account.custom_id, "device-0001");
  EXPECT_EQ(first.account.player_id.size(), 16u);
  EXPECT_EQ(first.session_ticket.size(), api::kTicketHexDigits);
  EXPECT_EQ(first.currencies.at("CN"), 1000);

  // The creation time is compared as well as the player id, so a login that overwrote the account
  // under its old id would also fail.
  const auto second = client().Login("device-0001");
  EXPECT_FALSE(second.new_account);
  EXPECT_EQ(second.account.player_id, first.account.player_id);
  EXPECT_EQ(second.account.created_at, first.account.created_at);
  // Each login here gets a ticket of its own, so the player id, not the ticket, is what identifies
  // the account.
  EXPECT_NE(second.session_ticket, first.session_ticket);

  const auto other = client().Login("device-0002");
  EXPECT_TRUE(other.new_account);
  EXPECT_NE(other.account.player_id, first.account.player_id);
}

TEST_P(SessionTest, LoginWithoutCreateRefusesAnUnknownIdentifier) {
  // Posts by hand because client().Login() sends create_account as true and throws on any status
  // but 200, while this case needs false and a 404.
  const auto reply = client().Post(std::string(api::kGuestLoginPath),
                                   {{"custom_id", "never-seen"}, {"create_account", false}});
  EXPECT_EQ(reply.status, 404);
  EXPECT_EQ(reply.error_code(), "not_found");
  // The refused login made nothing: a later login with creation still makes the account.
  EXPECT_TRUE(client().Login("never-seen").new_account);
}

// Writes one value of each kind and logs in again; the second reply has to carry them all, so a
// game needs no further reads after login.
TEST_P(SessionTest, LoginReturnsNameAvatarDataTitleDataAndCoins) {
  const auto login = client().Login("device-returning");
  const auto& ticket = login.session_ticket;
  ASSERT_EQ(
      client().Put(std::string(api::kDisplayNamePath), {{"display_name", "Ada"}}, ticket).status,
      200);
  ASSERT_EQ(client().Put(std::string(api::kAvatarUrlPath), {{"avatar_url", "3"}}, ticket).status,
            200);
  ASSERT_EQ(client()
                .Put(PlayerDataPath(login.account.player_id),
                     {{"data", {{"playerXP", "120"}}}, {"permission", "private"}}, ticket)
                .status,
            200);
  // Title data belongs to the title, not to a player, so it is set with the admin command here.
  // The value is JSON text but is stored and returned as a plain string, which is why it is
  // compared character by character below.
  ASSERT_EQ(RunAdmin(database(), {"set-title-data", "shareurl", R"({"message":"Play"})"}).exit_code,
            0);

  const auto again = client().Login("device-returning");
  EXPECT_EQ(again.account.display_name, "Ada");
  EXPECT_EQ(again.account.avatar_url, "3");
  EXPECT_EQ(again.player_data.at("playerXP").value, "120");
  EXPECT_EQ(again.player_data.at("playerXP").permission, api::Permission::kPrivate);
  EXPECT_EQ(again.title_data.at("shareurl"), R"({"message":"Play"})");
  // Still 1000 and not 2000: the starting coins come with the account, not with each login.
  EXPECT_EQ(again.currencies.at("CN"), 1000);
}

TEST_P(SessionTest, CallsWithoutAValidTicketAreRefused) {
  const auto login = client().Login("device-tickets");
  // The code tells a client which case it is in: missing_ticket when none was sent, invalid_ticket
  // when one was sent but is not known. TestClient leaves out the Authorization header for an
  // empty ticket, so the first row tests a request without that header.
  const struct {
    const char* name;
    std::string ticket;
    const char* code;
  } cases[] = {
      {"no ticket", "", "missing_ticket"},
      {"wrong shape", "not-a-ticket", "invalid_ticket"},
      {"unknown", std::string(32, 'a'), "invalid_ticket"},
      {"upper case copy",
       [&] {
         // Differs from a real ticket in letter case alone, so a lookup that ignored case would
         // accept it and fail the test.
         auto upper = login.session_ticket;
         for (auto& c : upper) c = static_cast<char>(std::toupper(c));
         return upper;
       }(),
       "invalid_ticket"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last path names the player who logged in, so a 401 there comes from the ticket and not
    // from asking for someone else's data.
    for (const auto& path : {std::string(api::kAccountPath), std::string(api::kCurrenciesPath),
                             std::string(api::kTitleDataPath), std::string(api::kTitleNewsPath),
                             PlayerDataPath(login.account.player_id)}) {
      const auto reply = client().Get(path, c.ticket);
      EXPECT_EQ(reply.status, 401) << path;
      EXPECT_EQ(reply.error_code(), c.code) << path;
    }
  }
  // The counter-check: the untouched ticket still opens the same path, so the refusals above were
  // due to the tickets sent, and they did not end the real one.
  EXPECT_EQ(client().Get(std::string(api::kAccountPath), login.session_ticket).status, 200);
}

TEST_P(SessionTest, AnExpiredTicketIsRefused) {
  // Expiry is kept in whole seconds, so a lifetime of 3 s is at least 2 s of validity.
  StartBackend({"--ticket-lifetime", "3"});
  // Logs in after StartBackend, so the ticket is issued with the short lifetime.
  const auto login = client().Login("device-expiring");
  EXPECT_EQ(client().Get(std::string(api::kAccountPath), login.session_ticket).status, 200);
  // Rounding to whole seconds can shift the expiry by less than one second, so 3 s of lifetime
  // plus 1 s is over by 4 s; the other 100 ms are margin.
  std::this_thread::sleep_for(std::chrono::milliseconds(4100));
  const auto reply = client().Get(std::string(api::kAccountPath), login.session_ticket);
  EXPECT_EQ(reply.status, 401);
  // A code apart from invalid_ticket, so a client can tell that logging in again will help.
  EXPECT_EQ(reply.error_code(), "ticket_expired");
  // A new login gives a ticket that works.
  const auto again = client().Login("device-expiring");
  EXPECT_EQ(client().Get(std::string(api::kAccountPath), again.session_ticket).status, 200);
}

TEST_P(SessionTest, AnotherPlayersTicketCannotWriteThisPlayersData) {
  const auto owner = client().Login("device-owner");
  const auto intruder = client().Login("device-intruder");
  const auto path = PlayerDataPath(owner.account.player_id);
  const auto reply =
      client().Put(path, {{"data", {{"playerXP", "999999"}}}}, intruder.session_ticket);
  // 403 and not 401: the ticket is valid, but it belongs to another player than the one in the
  // path.
  EXPECT_EQ(reply.status, 403);
  EXPECT_EQ(reply.error_code(), "forbidden");
  const auto data = client().Get(path, owner.session_ticket);
  // The owner reads an empty object, which shows that the refused write stored nothing, not just
  // that it was answered with an error.
  EXPECT_EQ(data.json["data"], json::object());
  // The intruder's own ticket speaks for the intruder only.
  const auto account = client().Get(std::string(api::kAccountPath), intruder.session_ticket);
  EXPECT_EQ(account.json["player_id"], intruder.account.player_id);
}

// The ticket comes from the first instance and is shown to the second, so a ticket kept only in
// the memory of the process that issued it would fail here.
TEST_P(SessionTest, EveryInstanceOverTheDatabaseAcceptsTheTicket) {
  const auto login = client().Login("device-roaming");
  const auto second = SecondBackend();
  const auto reply =
      TestClient(second->port()).Get(std::string(api::kAccountPath), login.session_ticket);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.json["player_id"], login.account.player_id);
}

TEST_P(SessionTest, HealthNeedsNoTicket) {
  const auto reply = client().Get(std::string(api::kHealthPath));
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.json["status"], "ok");
  // The reply names the engine in use, so this also shows that the parameter really selected the
  // database.
  EXPECT_EQ(reply.json["database"], GetParam() == Engine::kSqlite ? "sqlite" : "postgresql");
}

TEST_P(SessionTest, RequestsPastTheTicketsRateAreRefusedWithRetryAfter) {
  StartBackend({"--max-requests-per-ticket", "1"});
  const auto login = client().Login("device-hasty");
  int refused = 0;
  Reply last;
  // With a rate of 1 the burst is 2. Even if the loop takes eight seconds, 8 more calls pass, so
  // at most 10 of the 20 get through.
  for (int i = 0; i < 20; ++i) {
    last = client().Get(std::string(api::kAccountPath), login.session_ticket);
    // These checks run only for refused calls; the count after the loop makes sure that there were
    // some.
    if (last.status == 429) {
      ++refused;
      EXPECT_EQ(last.error_code(), "rate_limited");
      EXPECT_EQ(last.retry_after, "1");
    }
  }
  // A burst of twice the rate passes, then one a second: of twenty quick calls, even spread
  // over eight seconds of a busy machine, half are refused.
  EXPECT_GE(refused, 10);
  // Another player is not slowed down by this one.
  EXPECT_EQ(client()
                .Get(std::string(api::kAccountPath), client().Login("device-calm").session_ticket)
                .status,
            200);
}

// A write answered with 200 must outlive the process that took it.
TEST_P(SessionTest, SigtermStopsCleanlyAndKeepsEveryWrite) {
  const auto login = client().Login("device-stopping");
  ASSERT_EQ(client()
                .Put(PlayerDataPath(login.account.player_id), {{"data", {{"gamesPlayed", "4"}}}},
                     login.session_ticket)
                .status,
            200);
  EXPECT_EQ(backend().Signal(SIGTERM), 0);
  // The value read after this must come from the database, because the process that accepted the
  // write has ended.
  backend().Restart();
  const auto again = client().Login("device-stopping");
  EXPECT_EQ(again.player_data.at("gamesPlayed").value, "4");
}

// TEST_P only describes the cases; they run once they are instantiated with parameters, so a new
// suite needs a line like this too.
BLUFF_BACKEND_ENGINES(SessionTest);

}  // namespace
}  // namespace backend::testing
