// The coin wallet online and offline: the balance events, the floor at zero online, the backend
// sent the change that was applied, and the backend's balance taking over at login.
#include <vector>

#include "account_fixture.h"
#include "game/economy/currency.h"

namespace bluff::testing {
namespace {

using Change = std::pair<int, int>;

class WalletTest : public AccountTest {
 protected:
  WalletTest()
      : online_(Currency::OnPlayerCoinsUpdatedEvent.Subscribe(
            [this](int a, int b) { onlineEvents.emplace_back(a, b); })),
        offline_(PlayerPreference::OnPlayerOfflineCoinsUpdatedEvent.Subscribe(
            [this](int a, int b) { offlineEvents.emplace_back(a, b); })) {}

  std::vector<Change> onlineEvents, offlineEvents;

 private:
  engine::Subscription online_, offline_;
};

TEST_F(WalletTest, OnlineChangesStopAtZeroAndTheBackendCountsWhatWasApplied) {
  BackendManager& session = LoggedInSession();
  onlineEvents.clear();
  offlineEvents.clear();
  PlayerProfile::SubtractCoins(970);
  PlayerProfile::AddCoins(-50);      // 30 - 50 stops at 0
  PlayerProfile::SubtractCoins(10);  // nothing left to take: nothing sent
  PlayerProfile::AddCoins(250);
  EXPECT_EQ(onlineEvents, (std::vector<Change>{{1000, 30}, {30, 0}, {0, 0}, {0, 250}}));
  EXPECT_TRUE(offlineEvents.empty());  // the stored copy follows silently
  EXPECT_EQ(PlayerProfile::totalCoins(), 250);
  EXPECT_EQ(PlayerPreference::coins(), 250);
  ASSERT_TRUE(Pump([&] { return ServerCoins(session) == 250; }));
  EXPECT_EQ(Seen("POST", "/subtract"), 2);
  EXPECT_EQ(Seen("POST", "/add"), 1);
}

TEST_F(WalletTest, OfflineTheStoredBalanceMayGoNegativeAndNothingIsSent) {
  BackendManager& session = LoggedInSession();
  SetOnline(false);
  PlayerPreference::coins(150);
  offlineEvents.clear();
  PlayerProfile::SubtractCoins(200);
  EXPECT_EQ(PlayerProfile::totalCoins(), -50);
  EXPECT_EQ(offlineEvents, (std::vector<Change>{{150, -50}}));
  PumpFor(200ms);
  EXPECT_EQ(Seen("POST", "/v1/currencies"), 0);
  EXPECT_EQ(ServerCoins(session), 1000);
}

TEST_F(WalletTest, BeforeAnyLoginTheStoredBalanceServesAndNothingFails) {
  CreateSession();
  EXPECT_EQ(PlayerProfile::totalCoins(), 1000);  // the first launch's grant
  PlayerProfile::AddCoins(25);
  EXPECT_EQ(PlayerPreference::coins(), 1025);
  EXPECT_EQ(offlineEvents, (std::vector<Change>{{1000, 1025}}));
  EXPECT_TRUE(onlineEvents.empty());
  PumpFor(200ms);
  EXPECT_EQ(live_.proxy().count(), 0);
}

TEST_F(WalletTest, TheBackendBalanceReplacesAnOfflineOneAtLogin) {
  {
    BackendManager& first = LoggedInSession();
    PlayerProfile::SubtractCoins(300);
    ASSERT_TRUE(Pump([&] { return ServerCoins(first) == 700; }));
    engine::GameObject::Destroy(first.gameObject());
  }
  PlayerProfile::ResetForNewRun();
  SetOnline(false);
  PlayerProfile::AddCoins(200);  // an offline session reached 900
  EXPECT_EQ(PlayerProfile::totalCoins(), 900);
  SetOnline(true);
  onlineEvents.clear();
  LoggedInSession();
  EXPECT_EQ(onlineEvents, (std::vector<Change>{{0, 700}}));
  EXPECT_EQ(PlayerProfile::totalCoins(), 700);
  EXPECT_EQ(PlayerPreference::coins(), 700);
}

TEST_F(WalletTest, ChangesMadeBeforeTheFirstAnswerEachCountOnce) {
  BackendManager& session = LoggedInSession();
  // The wallet reuses its request objects; every change still reaches the backend as made.
  for (int i = 1; i <= 5; ++i) PlayerProfile::SubtractCoins(i);
  for (int i = 1; i <= 3; ++i) PlayerProfile::AddCoins(10 * i);
  EXPECT_EQ(PlayerProfile::totalCoins(), 1000 - 15 + 60);
  ASSERT_TRUE(Pump([&] { return ServerCoins(session) == 1045; }));
}

}  // namespace
}  // namespace bluff::testing
