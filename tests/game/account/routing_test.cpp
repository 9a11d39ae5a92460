// Where each profile value is read from and written to: the backend's copy while online (an
// online build and the device reachable), the stored preference otherwise.
#include "account_fixture.h"

namespace bluff::testing {
namespace {

class RoutingTest : public AccountTest {
 protected:
  // Logged in, with the backend's copy and the phone's copy of each value apart.
  BackendManager& Diverged() {
    BackendManager& session = LoggedInSession();
    PlayerProfile::playerXP(40);
    PlayerProfile::gamesPlayed(4);
    EXPECT_TRUE(Pump([&] {
      return ServerData(session)["playerXP"]["value"] == "40" &&
             ServerData(session)["gamesPlayed"]["value"] == "4";
    }));
    PlayerPreference::playerXP(5);
    PlayerPreference::gamesPlayed(2);
    return session;
  }
};

TEST_F(RoutingTest, ReadsTakeTheBackendCopyOnlineAndTheStoredOneOffline) {
  BackendManager& session = Diverged();
  struct Case {
    const char* name;
    bool online;
    int xp, gamesPlayed, coins;
  };
  // The games-played count follows the build's mode alone: an online build keeps its own count
  // while the device is offline.
  for (const Case& c : {Case{"online", true, 40, 4, 1000}, Case{"offline", false, 5, 4, 777}}) {
    SCOPED_TRACE(c.name);
    SetOnline(c.online);
    if (!c.online) PlayerPreference::coins(777);
    EXPECT_EQ(PlayerProfile::playerXP(), c.xp);
    EXPECT_EQ(PlayerProfile::gamesPlayed(), c.gamesPlayed);
    EXPECT_EQ(PlayerProfile::totalCoins(), c.coins);
    EXPECT_EQ(PlayerProfile::backendID(), session.client()->player_id());
    EXPECT_EQ(PlayerProfile::playerName(), PlayerPreference::playerName());
  }
}

TEST_F(RoutingTest, WritesReachTheBackendOnlyWhileOnline) {
  BackendManager& session = Diverged();
  SetOnline(false);
  const int writes = Seen("PUT", "/data");
  PlayerProfile::playerXP(-3);  // never below zero
  PlayerProfile::gamesPlayed(11);
  EXPECT_EQ(PlayerPreference::playerXP(), 0);
  EXPECT_EQ(PlayerPreference::gamesPlayed(), 11);
  PumpFor(300ms);
  EXPECT_EQ(Seen("PUT", "/data"), writes);  // nothing sent
  SetOnline(true);
  EXPECT_EQ(ServerData(session)["playerXP"]["value"], "40");

  PlayerProfile::playerXP(75);
  PlayerProfile::gamesPlayed(12);
  EXPECT_EQ(PlayerPreference::playerXP(), 75);
  EXPECT_EQ(PlayerPreference::gamesPlayed(), 12);
  ASSERT_TRUE(Pump([&] {
    return ServerData(session)["playerXP"]["value"] == "75" &&
           ServerData(session)["gamesPlayed"]["value"] == "12";
  }));
  EXPECT_EQ(ServerData(session)["gamesPlayed"]["permission"], "private");
}

TEST_F(RoutingTest, AnOfflineBuildKeepsEverythingOnThePhone) {
  UseConfig(/*online=*/false);
  BackendManager& session = LoggedInSession();  // a login alone routes nothing online
  const int writes = Seen("PUT", "/data");
  PlayerPreference::coins(150);
  PlayerProfile::playerXP(30);
  PlayerProfile::gamesPlayed(3);
  PlayerProfile::AddCoins(10);
  EXPECT_EQ(PlayerProfile::playerXP(), 30);
  EXPECT_EQ(PlayerProfile::gamesPlayed(), 3);
  EXPECT_EQ(PlayerProfile::totalCoins(), 160);
  PumpFor(300ms);
  EXPECT_EQ(Seen("PUT", "/data"), writes);
  EXPECT_EQ(Seen("POST", "/v1/currencies"), 0);
  EXPECT_EQ(ServerCoins(session), 1000);
}

TEST_F(RoutingTest, AWriteJobIsSentSixTimesThenDroppedAndStopsWhenTheDeviceGoesOffline) {
  BackendManager& session = LoggedInSession();
  // The login's writes: "playerXP" and the fresh "achievements".
  constexpr int kLogin = 2;
  ASSERT_TRUE(Pump([&] { return Seen("PUT", "/data") == kLogin; }));
  live_.proxy().SetMode(backendtest::HttpProxy::Mode::kUnavailable);
  session.UpdateUserData("note", "kept", /*isPrivate=*/false);
  ASSERT_TRUE(Pump([&] { return Seen("PUT", "/data") == kLogin + 6; }));
  PumpFor(300ms);
  EXPECT_EQ(Seen("PUT", "/data"), kLogin + 6);

  // Offline while the first attempt is out (the proxy holds it): the job ends with its answer.
  live_.proxy().SetMode(backendtest::HttpProxy::Mode::kSilent, -1, 200ms);
  bool failed_once = false;
  session.UpdateUserData("note", "again", false);
  ASSERT_TRUE(Pump([&] {
    failed_once = Seen("PUT", "/data") == kLogin + 6 + 1;
    if (failed_once) SetOnline(false);
    return failed_once;
  }));
  PumpFor(300ms);
  EXPECT_EQ(Seen("PUT", "/data"), kLogin + 6 + 1);

  SetOnline(true);
  live_.proxy().SetMode(backendtest::HttpProxy::Mode::kForward);
  session.UpdateUserData("note", "public", false);
  ASSERT_TRUE(Pump([&] { return ServerData(session)["note"]["value"] == "public"; }));
  EXPECT_EQ(ServerData(session)["note"]["permission"], "public");
}

}  // namespace
}  // namespace bluff::testing
