/*
 * Checks the static state in Game: its starting values, the screen changes and their event, the
 * internet check and the separation between threads. As the values are static, they outlive a
 * single test, so the fixture puts them back after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/services/headless_platform_services.h"
#include "game/common/game.h"

namespace {

using bluff::Game;
using bluff::UIScreens;

// Resetting in TearDown also covers tests that stop early on a failure, so their changes don't
// reach the next test on this thread.
class GameStatics : public ::testing::Test {
 protected:
  void TearDown() override { Game::ResetForNewRun(); }
};

TEST_F(GameStatics, StartWithTheDocumentedValues) {
  EXPECT_FALSE(Game::FindOnlineMatch);
  EXPECT_FALSE(Game::PlayWithBots);
  EXPECT_FALSE(Game::PlayWithFriends);
  EXPECT_EQ(Game::NoOfPlayers, 2);
  EXPECT_EQ(Game::BetAmtForGame, 50);
  EXPECT_TRUE(Game::roomName.empty());
  EXPECT_FALSE(Game::useGameSkinCleaner);
  EXPECT_EQ(Game::uiScreen(), UIScreens::SplashScreen);
  EXPECT_EQ(Game::prevLevel, 0);
}

TEST_F(GameStatics, SetUIStateKeepsThePreviousStateAndAnnouncesTheNewOne) {
  std::vector<UIScreens> heard;
  auto subscription = Game::onUIStateChangedEvent.Subscribe([&](UIScreens s) {
    heard.push_back(s);
    EXPECT_EQ(Game::uiScreen(), s);  // already stored when subscribers run
  });
  Game::SetUIState(UIScreens::MainMenuScreen);
  Game::SetUIState(UIScreens::SettingsScreen);
  EXPECT_EQ(Game::uiScreen(), UIScreens::SettingsScreen);
  // The second change moves MainMenuScreen into the previous slot, replacing the screen the run
  // started with.
  EXPECT_EQ(Game::prevUIScreen(), UIScreens::MainMenuScreen);
  EXPECT_EQ(heard, (std::vector{UIScreens::MainMenuScreen, UIScreens::SettingsScreen}));
}

TEST_F(GameStatics, InternetIsAnyReachabilityThePlatformReports) {
  EXPECT_FALSE(Game::isConnectedToInternet());  // no platform on this thread: nothing to ask
  engine::HeadlessPlatformServices platform({});
  engine::ScopedPlatform current(&platform);
  using engine::Reachability;
  const std::pair<Reachability, bool> cases[] = {
      {Reachability::NotReachable, false},
      {Reachability::ReachableViaCarrierDataNetwork, true},
      {Reachability::ReachableViaLocalAreaNetwork, true}};
  for (const auto& [reachability, online] : cases) {
    platform.SetReachability(reachability);
    EXPECT_EQ(Game::isConnectedToInternet(), online) << static_cast<int>(reachability);
  }
  // The loop leaves the platform reachable over the local network, so a false result here comes
  // from the forced offline flag.
  platform.SetForceOffline(true);
  EXPECT_FALSE(Game::isConnectedToInternet());
}

TEST_F(GameStatics, EachThreadHasItsOwnGame) {
  Game::NoOfPlayers = 4;
  Game::roomName = "4821";
  int other_seats = 0;
  // Starting from "unset" and 0 shows that the new thread really wrote the values. join() finishes
  // before they are read, so there is no race.
  std::string other_room = "unset";
  std::thread([&] {
    other_seats = Game::NoOfPlayers;
    other_room = Game::roomName;
  }).join();
  EXPECT_EQ(other_seats, 2);
  EXPECT_EQ(other_room, "");
}

}  // namespace
