// The game scene's alerts, each reached the way play reaches it: the panel shows, the scene's
// current panel says so, the table is no longer the current panel, and nothing of what was
// under way goes on behind it.
#include <functional>

#include "engine/services/headless_platform_services.h"
#include "game/account/player_preference.h"
#include "game/account/player_profile.h"
#include "recording_network.h"
#include "setup_fixture.h"

namespace bluff::testing {
namespace {

// A master client's network that counts the rematch starts it is asked for.
class MasterNetwork : public RecordingNetwork {
 public:
  MasterNetwork() { master = true; }
  bool InRoom() const override { return connected; }
  int PlayerCount() const override { return 2; }
  void LoadRematchGame() override { ++rematchStarts; }
  void Disconnect() override {
    RecordingNetwork::Disconnect();
    connected = false;
  }
  int rematchStarts = 0;
};

struct AlertCase {
  const char* name;
  std::function<void(GameManager&, TableSetup&)> reach;
  ScreenID screen;
  engine::GameObject* (*panel)(const TableSetupPanels&, const TableScene&);
  bool leavesTheRoom;
};

class AlertScreensTest : public GameSceneTest, public ::testing::WithParamInterface<AlertCase> {
 protected:
  AlertScreensTest() : platformScope_(&platform_) {}
  engine::HeadlessPlatformServices platform_{{.data_dir = {}, .force_offline = false}};
  engine::ScopedPlatform platformScope_;
  MasterNetwork network_;
};

TEST_P(AlertScreensTest, ShowsAndLeavesTheTableSound) {
  const AlertCase& c = GetParam();
  PlayerPreference::InitialiseOnFirstLaunch();
  Build();
  game->SetNetwork(&network_);
  c.reach(*game, *setup);
  Advance(0.6);
  EXPECT_EQ(setup->screenID(), c.screen);
  EXPECT_TRUE(Shown(c.panel(setup->panels(), game->scene())));
  EXPECT_FALSE(TableSetup::isGameScreen);
  EXPECT_EQ(network_.disconnects > 0, c.leavesTheRoom);
  // Nothing goes on behind the alert: no rematch starts, none is waited for.
  Advance(25);
  EXPECT_EQ(setup->screenID(), c.screen);
  EXPECT_EQ(network_.rematchStarts, 0);
  EXPECT_EQ(setup->rematchStage(), TableSetup::RematchStage::None);
  EXPECT_FALSE(Shown(game->scene().mRematchWaitScreen));
}

// A result of the computer's, with the wallet as it stands.
void Lose(GameManager& game, TableSetup& setup) {
  setup.StartGameImmediately_PlayOffline();
  game.SetAIMode(false);  // as if it were an online table
  game.DeclareRemotePlayerAsWinner("", Turn::Turn2, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Alerts, AlertScreensTest,
    ::testing::Values(
        AlertCase{"NoInternetAtThePrivateTablesEntry",
                  [](GameManager&, TableSetup& setup) {
                    static_cast<engine::HeadlessPlatformServices*>(engine::CurrentPlatformOrNull())
                        ->SetReachability(engine::Reachability::NotReachable);
                    setup.OnPrivateTable();
                  },
                  ScreenID::NoInternet,
                  [](const TableSetupPanels& p, const TableScene&) { return p.mNoInternetScreen; },
                  false},
        AlertCase{"TheHostGoneBeforeTheStart",
                  [](GameManager& game, TableSetup& setup) {
                    setup.SetScreenID(ScreenID::JoiningRoom);  // the table is not the panel
                    TableSetup::isGameScreen = false;
                    game.OnPlayerDisconnected_BeforeJoiningProom();
                  },
                  ScreenID::NoHostFound,
                  [](const TableSetupPanels& p, const TableScene&) { return p.mNoHostScreen; },
                  true},
        AlertCase{
            "TheConnectionLostWhileWaitingForTheRematch",
            [](GameManager& game, TableSetup& setup) {
              Lose(game, setup);
              setup.OnRematch();  // the countdown's end: the wait begins
              game.OnDisconnectedFromGame();
            },
            ScreenID::DisconnectedFromGame,
            [](const TableSetupPanels&, const TableScene& s) { return s.mDisconnectedDialog; },
            false},
        AlertCase{"NotEnoughCoinsForTheRematch",
                  [](GameManager& game, TableSetup& setup) {
                    PlayerProfile::SubtractCoins(PlayerProfile::totalCoins());
                    Lose(game, setup);
                  },
                  ScreenID::NotEnoughCoinsForRematch,
                  [](const TableSetupPanels& p, const TableScene&) {
                    return p.mNotEnoughCoinsForRematchScreen;
                  },
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bluff::testing
