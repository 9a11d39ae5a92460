// A write the service acknowledged survives the service being killed (SIGKILL, no chance to
// flush anything) in the middle of a load of writes.
#include <signal.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "backend/api/routes.h"
#include "backend_fixture.h"

namespace backend::testing {
namespace {

class DurabilityTest : public BackendTest {};

struct Writer {
  api::GuestLoginResponse login;
  std::vector<std::string> acknowledged_keys;  // ledger keys answered 200
  std::int64_t acknowledged_coins = 0;
  long last_acknowledged_counter = -1;  // the "counter" data value last answered 200
};

TEST_P(DurabilityTest, EveryAcknowledgedWriteSurvivesAKill) {
  StartBackend(
      {"--threads", "8", "--max-requests-per-ticket", "0", "--max-requests-per-address", "0"});
  constexpr int kWriters = 6;
  std::vector<Writer> writers(kWriters);
  for (int w = 0; w < kWriters; ++w)
    writers[w].login = client().Login("durable-" + std::to_string(w));

  std::atomic<bool> stop{false};
  std::atomic<int> acknowledged{0};
  std::vector<std::thread> threads;
  const TestClient http = client();
  for (auto& writer : writers) {
    threads.emplace_back([&] {
      const auto& ticket = writer.login.session_ticket;
      const auto data_path = PlayerDataPath(writer.login.account.player_id);
      for (long i = 0; !stop; ++i) {
        const auto key = "load-" + std::to_string(i);
        const auto added = http.Post(std::string(api::kCurrenciesPath) + "/CN/add",
                                     {{"amount", 3}, {"idempotency_key", key}}, ticket);
        if (added.status != 200) break;  // the service is gone
        writer.acknowledged_keys.push_back(key);
        writer.acknowledged_coins += 3;
        const auto written =
            http.Put(data_path, {{"data", {{"counter", std::to_string(i)}}}}, ticket);
        if (written.status != 200) break;
        writer.last_acknowledged_counter = i;
        acknowledged += 2;
      }
    });
  }
  // Kill once a good number of writes went through, while the writers are still busy.
  for (int waited = 0; acknowledged < 600 && waited < 30000; waited += 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(backend().Signal(SIGKILL), 128 + SIGKILL);
  stop = true;
  for (auto& thread : threads) thread.join();
  ASSERT_GE(acknowledged.load(), 600);
  // The killed service's last COMMIT may still be on its way through PostgreSQL: a balance read
  // before it lands is one change short of the one read after.
  WaitForKilledClients();

  StartBackend();
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.login.account.custom_id);
    const auto again = client().Login(writer.login.account.custom_id);
    EXPECT_FALSE(again.new_account);
    // Writes that were under way when it died may or may not be there; acknowledged ones are.
    const auto balance = again.currencies.at("CN");
    EXPECT_GE(balance, 1000 + writer.acknowledged_coins);
    EXPECT_LE(balance, 1000 + writer.acknowledged_coins + 3);
    if (writer.last_acknowledged_counter >= 0) {
      EXPECT_GE(std::stol(again.player_data.at("counter").value), writer.last_acknowledged_counter);
    }
    // Each acknowledged key is in the ledger: sending it again changes nothing.
    for (const auto& key : {writer.acknowledged_keys.front(), writer.acknowledged_keys.back()}) {
      const auto replay =
          client().Post(std::string(api::kCurrenciesPath) + "/CN/add",
                        {{"amount", 3}, {"idempotency_key", key}}, again.session_ticket);
      EXPECT_EQ(replay.json["replayed"], true) << key;
    }
    EXPECT_EQ(client()
                  .Get(std::string(api::kCurrenciesPath), again.session_ticket)
                  .json["currencies"]["CN"],
              balance);
  }
}

BLUFF_BACKEND_ENGINES(DurabilityTest);

}  // namespace
}  // namespace backend::testing
