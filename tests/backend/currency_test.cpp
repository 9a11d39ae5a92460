// The coin wallet: never below zero, one ledger row per change, a retried change counted once,
// also when the retries race each other.
#include <atomic>
#include <thread>
#include <vector>

#include "backend/api/routes.h"
#include "backend_fixture.h"

namespace backend::testing {
namespace {

using nlohmann::json;

// Both helpers act as the player whose ticket they are given, and no test sets up a balance first.
// The expected figures therefore rest on a new player starting with 1000 CN.
class CurrencyTest : public BackendTest {
 protected:
  // The amount goes out as given, and the last path segment, "add" or "subtract", carries the
  // direction. The whole Reply comes back because callers also check refusals by status and error
  // code.
  Reply Change(const std::string& ticket, const char* operation, std::int64_t amount,
               const std::string& key) {
    return client().Post(std::string(api::kCurrenciesPath) + "/CN/" + operation,
                         {{"amount", amount}, {"idempotency_key", key}}, ticket);
  }
  std::int64_t Balance(const std::string& ticket) {
    // The JSON value converts implicitly to an integer. A reply without a number there throws
    // instead of passing for a balance of 0.
    return client().Get(std::string(api::kCurrenciesPath), ticket).json["currencies"]["CN"];
  }
};

TEST_P(CurrencyTest, TheWalletNeverGoesBelowZero) {
  const auto ticket = client().Login("device-spender").session_ticket;
  // 1000 - 900 leaves 100. The reply reports the change with its sign, -900, although the request
  // carried a positive 900.
  const auto spent = Change(ticket, "subtract", 900, "stake-1");
  ASSERT_EQ(spent.status, 200);
  EXPECT_EQ(spent.json["balance"], 100);
  EXPECT_EQ(spent.json["change"], -900);

  // One coin more than the 100 left, the smallest overdraft there is. The balance is read again
  // afterwards to show that nothing was taken in part.
  const auto refused = Change(ticket, "subtract", 101, "stake-2");
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.error_code(), "insufficient_funds");
  EXPECT_EQ(Balance(ticket), 100);
  // A refused change leaves no ledger row, so its key is free for a change that fits.
  EXPECT_EQ(Change(ticket, "subtract", 100, "stake-2").json["balance"], 0);
  // At exactly zero, even a single coin is refused.
  EXPECT_EQ(Change(ticket, "subtract", 1, "stake-3").status, 409);
  EXPECT_EQ(Balance(ticket), 0);
}

TEST_P(CurrencyTest, ARetriedAddWithTheSameKeyCountsOnce) {
  const auto ticket = client().Login("device-winner").session_ticket;
  const auto first = Change(ticket, "add", 250, "pot-77");
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.json["balance"], 1250);
  EXPECT_EQ(first.json["replayed"], false);
  // Every retry must answer with the balance after the one real add, 1000 + 250 = 1250, and differ
  // from the first answer only by the replayed flag.
  for (int retry = 0; retry < 3; ++retry) {
    const auto again = Change(ticket, "add", 250, "pot-77");
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.json["balance"], 1250);
    EXPECT_EQ(again.json["replayed"], true);
  }
  EXPECT_EQ(Balance(ticket), 1250);
  // The same key for another change is a mistake, not a retry.
  EXPECT_EQ(Change(ticket, "add", 300, "pot-77").error_code(), "idempotency_conflict");
  // Same key and same amount, but the opposite direction, so the direction counts as part of what
  // a key stands for.
  EXPECT_EQ(Change(ticket, "subtract", 250, "pot-77").error_code(), "idempotency_conflict");
  // Keys belong to their player: another player may use the same text.
  const auto other = client().Login("device-other").session_ticket;
  EXPECT_EQ(Change(other, "add", 250, "pot-77").json["replayed"], false);
  // Neither the two conflicts nor the other player's add may have moved this wallet.
  EXPECT_EQ(Balance(ticket), 1250);
}

TEST_P(CurrencyTest, RacingRetriesOfOneChangeCountOnce) {
  // All 80 requests below use one ticket, so the per-ticket cap is passed as 0 to keep it from
  // answering in place of the wallet. The restart comes before the login so that the ticket
  // belongs to the backend being raced.
  StartBackend({"--threads", "8", "--max-requests-per-ticket", "0"});
  const auto ticket = client().Login("device-racer").session_ticket;
  std::atomic<int> applied{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      // All eight threads walk the same ten keys, so each key is sent eight times. Ten changes of
      // 100 use up the opening 1000 exactly.
      for (int key = 0; key < 10; ++key) {
        const auto reply = Change(ticket, "subtract", 100, "race-" + std::to_string(key));
        if (reply.status == 200 && reply.json["replayed"] == false) ++applied;
      }
    });
  }
  // Joining comes before reading the results, and also before the ticket and counter that the
  // threads hold by reference go out of scope.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(applied.load(), 10);
  EXPECT_EQ(Balance(ticket), 0);
}

TEST_P(CurrencyTest, BadChangesAreRefusedWithTheReason) {
  const auto ticket = client().Login("device-careless").session_ticket;
  const struct {
    const char* name;
    json body;
    const char* path;
    int status;
    const char* code;
  } cases[] = {
      {"zero", {{"amount", 0}, {"idempotency_key", "k"}}, "/CN/add", 400, "invalid_request"},
      {"negative", {{"amount", -5}, {"idempotency_key", "k"}}, "/CN/add", 400, "invalid_request"},
      {"too big",
       {{"amount", 1'000'000'001}, {"idempotency_key", "k"}},
       "/CN/add",
       400,
       "invalid_request"},
      {"fraction", {{"amount", 1.5}, {"idempotency_key", "k"}}, "/CN/add", 400, "invalid_request"},
      {"no key", {{"amount", 5}}, "/CN/add", 400, "invalid_request"},
      {"empty key", {{"amount", 5}, {"idempotency_key", ""}}, "/CN/add", 400, "invalid_request"},
      {"unknown currency",
       {{"amount", 5}, {"idempotency_key", "k"}},
       "/GEMS/add",
       404,
       "not_found"},
  };
  // The rows can share the key "k" because no row is accepted, so the key is never taken. The
  // balance check after the loop confirms that.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reply = client().Post(std::string(api::kCurrenciesPath) + c.path, c.body, ticket);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.error_code(), c.code);
  }
  EXPECT_EQ(Balance(ticket), 1000);
  // Past the balance limit.
  const auto player_id =
      client().Get(std::string(api::kAccountPath), ticket).json["player_id"].get<std::string>();
  // Two different keys make these two separate grants: 1000 + 2 x 1,000,000,000 = 2,000,001,000.
  for (const char* key : {"g1", "g2"}) {
    ASSERT_EQ(
        RunAdmin(database(), {"grant-currency", player_id, "1000000000", "--idempotency-key", key})
            .exit_code,
        0);
  }
  // The amount is well below the 1,000,000,001 refused above as too big for one request, so it is
  // the resulting 2,200,001,000 that is turned down. The balance must stay as the grants left it.
  const auto over = Change(ticket, "add", 200'000'000, "over");
  EXPECT_EQ(over.error_code(), "balance_limit");
  EXPECT_EQ(Balance(ticket), 2'000'001'000);
}

BLUFF_BACKEND_ENGINES(CurrencyTest);

}  // namespace
}  // namespace backend::testing
