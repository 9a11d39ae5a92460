// Playing on with the stored values when the backend is down: refused at the start, or gone in
// the middle of a session.
#include <signal.h>

#include "account_fixture.h"
#include "game/account/boot_login.h"
#include "support/loopback.h"

namespace bluff::testing {
namespace {

TEST_F(AccountTest, ARefusedLoginLeavesTheGameOfflineWithItsStoredValues) {
  BackendManager::config.address =
      "http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort());
  BackendManager& session = CreateSession();
  PlayerPreference::playerXP(33);
  std::optional<bool> login;
  std::string error;
  auto sub =
      BackendManager::onLoginEvent.Subscribe([&](bool ok, LoginType, bool, const std::string& why) {
        login = ok;
        error = why;
      });
  bool went_on = false;
  engine::GameObject::Create("Intro")->AddComponent<BootLogin>([&] { went_on = true; });
  ASSERT_TRUE(Pump([&] { return went_on; }));
  EXPECT_EQ(login, false);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(session.loggedInToCurrentSession());
  EXPECT_FALSE(PlayerPreference::isLoggedIn());

  // The table's wallet hooks and the profile carry on with the phone's copies.
  PlayerProfile::SubtractCoins(50);
  PlayerProfile::playerXP(PlayerProfile::playerXP() + 10);
  EXPECT_EQ(PlayerProfile::totalCoins(), 950);
  EXPECT_EQ(PlayerPreference::playerXP(), 43);
  session.LogEvent(GameEvents::GameError, EventBody{"k", "v"});  // dropped: no login
  PumpFor(100ms);
  EXPECT_EQ(session.client()->pending(), 0u);
}

TEST_F(AccountTest, AServiceThatStopsMidSessionCostsNothingButItsAnswers) {
  BackendManager& session = LoggedInSession();
  ASSERT_EQ(live_.process().Signal(SIGTERM), 0);
  std::vector<std::pair<int, int>> events;
  auto sub = Currency::OnPlayerCoinsUpdatedEvent.Subscribe(
      [&](int a, int b) { events.emplace_back(a, b); });
  PlayerProfile::SubtractCoins(100);
  PlayerProfile::AddCoins(40);
  PlayerProfile::playerXP(12);
  session.UpdateUserData("note", "lost", true);
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{1000, 900}, {900, 940}}));
  EXPECT_EQ(PlayerProfile::totalCoins(), 940);
  EXPECT_EQ(PlayerPreference::coins(), 940);
  EXPECT_EQ(PlayerPreference::playerXP(), 12);
  // Every request fails and is dropped in turn; nothing is left waiting.
  ASSERT_TRUE(Pump([&] { return session.client()->pending() == 0; }, 20s));
  EXPECT_EQ(PlayerProfile::totalCoins(), 940);
}

}  // namespace
}  // namespace bluff::testing
