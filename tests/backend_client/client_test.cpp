// The client library against the real bluff-backend (through a proxy that misbehaves on
// purpose): answers only inside Service(), time-outs, retries that send the same change and
// count once, nothing at all while offline, and requests captured when the call is made.
#include <gtest/gtest.h>

#include <optional>

#include "backend/api/routes.h"
#include "backend/client/client.h"
#include "live_backend.h"
#include "support/loopback.h"

namespace backendtest {
namespace {

using backend::Client;
using backend::ClientSettings;
using backend::ErrorKind;
using backend::Result;
using namespace backend::api;
using namespace std::chrono_literals;

// The time-outs are short so that failing cases end quickly, and 300 ms must stay well below the
// 800 ms and 1500 ms for which the proxy holds answers in the cases below.
ClientSettings Quick(const std::string& url) {
  ClientSettings settings;
  settings.base_url = url;
  settings.transport.connect_timeout = 500ms;
  settings.transport.read_timeout = 300ms;
  settings.transport.write_timeout = 300ms;
  settings.transport.max_attempts = 3;
  settings.transport.retry_delay = 10ms;
  return settings;
}

// Starts one call and pumps Service() until its callback has run. T has to be named by the caller,
// since it cannot be deduced from a lambda passed as a std::function. The result is empty when no
// answer came while pumping, so callers test it before reading it.
template <class T>
std::optional<Result<T>> Await(Client& client,
                               const std::function<bool(backend::Callback<T>)>& call) {
  std::optional<Result<T>> got;
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to return
  // one.
  EXPECT_TRUE(call([&](const Result<T>& r) { got = r; }));
  EXPECT_TRUE(PumpUntil([&] { client.Service(); }, [&] { return got.has_value(); }));
  return got;
}

GuestLoginRequest Guest(const std::string& id) {
  GuestLoginRequest request;
  request.custom_id = id;
  return request;
}

class ClientTest : public ::testing::Test {
 protected:
  void LogIn(Client& client, const std::string& id) {
    auto login = Await<GuestLoginResponse>(
        client, [&](auto done) { return client.LoginAsGuest(Guest(id), done); });
    ASSERT_TRUE(login && login->ok()) << (login ? login->error.message : "no answer");
  }
  // Asks the backend itself, not the client under test, so a wrong balance in the client's answer
  // cannot hide. The client must have logged in: without a CN number in the reply the conversion
  // from JSON throws.
  std::int64_t ServerBalance(const Client& client) {
    return live_.direct()
        .Get(std::string(kCurrenciesPath), client.ticket())
        .json["currencies"]["CN"];
  }
  // Counts attempts, not calls: a request that was sent three times counts three times. The match
  // is on any part of the path.
  int Seen(const std::string& path_part) {
    int n = 0;
    for (const auto& request : live_.proxy().seen())
      if (request.path.find(path_part) != std::string::npos) ++n;
    return n;
  }

  // GoogleTest builds a new fixture for each test, so the proxy's counts start at zero and a mode
  // set in one test does not reach the next.
  LiveBackend live_;
};

TEST_F(ClientTest, AnswersArriveOnlyInsideServiceAndTheLoginKeepsTheTicket) {
  Client client(Quick(live_.proxy().base_url()));
  bool answered = false;
  ASSERT_TRUE(
      client.LoginAsGuest(Guest("device-service"), [&](const Result<GuestLoginResponse>& r) {
        answered = true;
        EXPECT_TRUE(r.ok()) << r.error.message;
        EXPECT_TRUE(r.value.new_account);
      }));
  // The pump step is empty on purpose: it waits for the request to reach the proxy without calling
  // Service().
  ASSERT_TRUE(PumpUntil([] {}, [&] { return live_.proxy().count() == 1; }));
  std::this_thread::sleep_for(100ms);  // the answer is in by now, but nobody called Service()
  EXPECT_FALSE(answered);
  // A call stays pending until its callback has been delivered, not just until the answer is in.
  EXPECT_EQ(client.pending(), 1u);
  ASSERT_TRUE(PumpUntil([&] { client.Service(); }, [&] { return answered; }));
  EXPECT_EQ(client.ticket().size(), kTicketHexDigits);
  EXPECT_FALSE(client.player_id().empty());
  EXPECT_EQ(client.pending(), 0u);
}

TEST_F(ClientTest, OfflineSendsNothingAndCallsNoCallback) {
  struct Case {
    const char* name;
    bool force_offline;
    bool reachable;
  };
  // Either condition alone must keep the client offline: the first row forces it although the
  // network is reachable, the second has no force but no network.
  for (const Case& c :
       {Case{"forced by the setting", true, true}, Case{"no reachability", false, false}}) {
    SCOPED_TRACE(c.name);
    ClientSettings settings = Quick(live_.proxy().base_url());
    settings.force_offline = c.force_offline;
    settings.reachable = [&] { return c.reachable; };
    Client client(settings);
    int callbacks = 0;
    // Takes any type, so one lambda can be the callback of calls with different results.
    auto count = [&](const auto&) { ++callbacks; };
    EXPECT_FALSE(client.online());
    EXPECT_FALSE(client.LoginAsGuest(Guest("device-offline"), count));
    EXPECT_FALSE(client.GetTitleNews(1, count));
    CurrencyChangeRequest change;
    change.amount = 5;
    EXPECT_FALSE(client.AddCurrency("CN", change, count));
    EXPECT_FALSE(client.WriteEvent(EventRequest{"Login", {}, std::nullopt}, count));
    // Gives a request queued by mistake 200 ms to show itself before the counts are read.
    PumpFor([&] { client.Service(); }, 200ms);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(client.pending(), 0u);
  }
  // Checked after the loop, so it covers both rows.
  EXPECT_EQ(live_.proxy().count(), 0);
}

TEST_F(ClientTest, ALateAnswerIsRetriedWithTheSameKeyAndTheAddCountsOnce) {
  Client client(Quick(live_.proxy().base_url()));
  LogIn(client, "device-retry");
  const std::int64_t before = ServerBalance(client);
  // The first add reaches the server and is counted, but its answer comes after the client has
  // given up; the client sends it again.
  live_.proxy().SetMode(HttpProxy::Mode::kForwardLate, 1, 800ms);
  // No idempotency key is set here; the replay and the equal bodies below show that one was sent
  // and that it did not change between the attempts.
  CurrencyChangeRequest change;
  change.amount = 250;
  auto added = Await<CurrencyChangeResponse>(
      client, [&](auto done) { return client.AddCurrency("CN", change, done); });
  ASSERT_TRUE(added && added->ok()) << added->error.message;
  EXPECT_TRUE(added->value.replayed);  // the retry found the first attempt's row
  // Counted once: from 1000 the balance goes to 1250, and a retry taken for a new change would
  // make it 1500.
  EXPECT_EQ(added->value.balance, before + 250);
  EXPECT_EQ(ServerBalance(client), before + 250);

  std::vector<std::string> bodies;
  for (const auto& request : live_.proxy().seen())
    if (request.path.find("/add") != std::string::npos) bodies.push_back(request.body);
  // The first attempt times out after 300 ms, and about 10 ms later the second is forwarded
  // normally, because the late mode was set for one request. The third allowed attempt is not
  // needed.
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0], bodies[1]);  // the very same idempotency key and amount
}

TEST_F(ClientTest, AnUnavailableServiceIsTriedAgainThenReported) {
  Client client(Quick(live_.proxy().base_url()));
  LogIn(client, "device-unavailable");
  // Without a count the mode stays on, so the event sent further down meets the same 503.
  live_.proxy().SetMode(HttpProxy::Mode::kUnavailable);
  auto balances =
      Await<BalancesResponse>(client, [&](auto done) { return client.GetBalances(done); });
  ASSERT_TRUE(balances);
  EXPECT_EQ(balances->error.kind, ErrorKind::kHttp);
  EXPECT_EQ(balances->error.status, 503);
  EXPECT_EQ(balances->error.code, "unavailable");
  EXPECT_TRUE(balances->error.ServiceUnavailable());
  EXPECT_EQ(Seen(std::string(kCurrenciesPath)), 3);  // every attempt the settings allow

  // An event is appended: a repeat would count it twice, so it is sent once.
  auto event = Await<EventResponse>(client, [&](auto done) {
    return client.WriteEvent(EventRequest{"GameError", {{"k", "v"}}, std::nullopt}, done);
  });
  ASSERT_TRUE(event);
  EXPECT_FALSE(event->ok());
  // The settings would allow three attempts here too, so the single one comes from the kind of
  // call.
  EXPECT_EQ(Seen(std::string(kEventsPath)), 1);
}

TEST_F(ClientTest, ATimeOutEndsASilentRequest) {
  ClientSettings settings = Quick(live_.proxy().base_url());
  settings.transport.max_attempts = 2;
  Client client(settings);
  // Both attempts give up after 300 ms, long before the proxy's 504 at 1500 ms. The client
  // therefore sees no HTTP answer at all, and the error is kTransport, not kHttp.
  live_.proxy().SetMode(HttpProxy::Mode::kSilent, -1, 1500ms);
  auto login = Await<GuestLoginResponse>(
      client, [&](auto done) { return client.LoginAsGuest(Guest("device-silent"), done); });
  ASSERT_TRUE(login);
  EXPECT_EQ(login->error.kind, ErrorKind::kTransport);
  EXPECT_TRUE(login->error.ServiceUnavailable());
  // The proxy counts a request on arrival, before it holds it, so attempts that were given up are
  // included.
  EXPECT_EQ(live_.proxy().count(), 2);
  EXPECT_TRUE(client.ticket().empty());
}

TEST_F(ClientTest, ARefusedConnectionIsReportedAsUnavailable) {
  // Nobody listens on this port, so the connection fails at once and the proxy plays no part.
  Client client(Quick("http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort())));
  auto login = Await<GuestLoginResponse>(
      client, [&](auto done) { return client.LoginAsGuest(Guest("device-refused"), done); });
  ASSERT_TRUE(login);
  EXPECT_EQ(login->error.kind, ErrorKind::kTransport);
  EXPECT_TRUE(login->error.ServiceUnavailable());
  EXPECT_FALSE(login->error.message.empty());
}

TEST_F(ClientTest, AnErrorAnswerCarriesTheServersCodeAndIsNotRetried) {
  Client client(Quick(live_.proxy().base_url()));
  LogIn(client, "device-refusal");
  CurrencyChangeRequest change;
  // Far more than a new player owns, so the server has to refuse the change.
  change.amount = 1'000'000;
  auto taken = Await<CurrencyChangeResponse>(
      client, [&](auto done) { return client.SubtractCurrency("CN", change, done); });
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->error.kind, ErrorKind::kHttp);
  EXPECT_EQ(taken->error.status, 409);
  EXPECT_EQ(taken->error.code, "insufficient_funds");
  EXPECT_NE(taken->error.message.find("below zero"), std::string::npos);
  // A 409 is the server's decision and would be the same the next time, so it is reported after
  // one attempt although three are allowed.
  EXPECT_EQ(Seen("/subtract"), 1);
}

TEST_F(ClientTest, ARequestIsCapturedWhenTheCallIsMade) {
  Client client(Quick(live_.proxy().base_url()));
  LogIn(client, "device-capture");
  // One request object, reused and changed before the first answer is in.
  UpdatePlayerDataRequest reused;
  int answers = 0;
  auto counted = [&](const Result<UpdatePlayerDataResponse>& r) {
    EXPECT_TRUE(r.ok()) << r.error.message;
    ++answers;
  };
  // Both calls use this one object, and it changes before Service() has run. A client that kept a
  // reference to it could send the second key twice, or the first key as public.
  reused.data = {{"first", "1"}};
  ASSERT_TRUE(client.UpdatePlayerData(reused, counted));
  reused.data = {{"second", "2"}};
  reused.permission = Permission::kPublic;
  ASSERT_TRUE(client.UpdatePlayerData(reused, counted));
  ASSERT_TRUE(PumpUntil([&] { client.Service(); }, [&] { return answers == 2; }));

  // Reads what the server stored, since two successful answers alone would not show which bodies
  // were sent. The first key is still there after the second update, so an update adds to the data
  // and does not replace it.
  const auto data =
      live_.direct().Get(backend::testing::PlayerDataPath(client.player_id()), client.ticket());
  EXPECT_EQ(data.json["data"]["first"]["value"], "1");
  EXPECT_EQ(data.json["data"]["first"]["permission"], "private");
  EXPECT_EQ(data.json["data"]["second"]["value"], "2");
  EXPECT_EQ(data.json["data"]["second"]["permission"], "public");
}

}  // namespace
}  // namespace backendtest
