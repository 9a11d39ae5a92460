// The back key on every panel of the game scene, as a table of the scene's current panel and
// what the key does there: the panel it leads to, whether the table leaves the room service,
// whether the app's first scene is loaded, and which panel shows or goes.
#include <map>
#include <set>

#include "game/scenes/game_scene_back.h"
#include "recording_network.h"
#include "setup_fixture.h"

namespace bluff::testing {
namespace {

using Pick = engine::GameObject* (*)(const TableSetupPanels&, const TableScene&);

struct BackCase {
  ScreenID screen;
  Pick shownBefore;  // the panel up when the key is pressed (null: none)
  ScreenID after;    // the current panel afterwards (when the scene stays)
  bool disconnects;  // the room service is left
  bool firstScene;   // the app's first scene is loaded
  Pick shownAfter;   // up afterwards (null: nothing to check)
  Pick hiddenAfter;  // gone afterwards
};

constexpr Pick kNone = nullptr;
#define PANEL(member) [](const TableSetupPanels& p, const TableScene&) { return p.member; }
#define TABLE(member) [](const TableSetupPanels&, const TableScene& s) { return s.member; }

const std::vector<BackCase>& Cases() {
  using S = ScreenID;
  static const std::vector<BackCase> cases = {
      {S::Game, kNone, S::Game, false, false, kNone, kNone},  // the HUD's: the pause screen
      {S::Result, TABLE(mResultScreen), S::Result, true, true, kNone, kNone},
      {S::Profile, PANEL(mProfileWindow), S::Profile, false, true, kNone, PANEL(mProfileWindow)},
      {S::LuckyDraw, PANEL(mLuckyDrawWindow), S::LuckyDraw, false, false, kNone,
       PANEL(mLuckyDrawWindow)},
      {S::TableSettings, PANEL(mTableSelection), S::TableSettings, false, true, kNone,
       PANEL(mTableSelection)},
      {S::ExitGame, kNone, S::ExitGame, false, false, kNone, kNone},
      {S::LeaveGame, kNone, S::LeaveGame, false, false, kNone, kNone},
      {S::FindingMatch, PANEL(mFindingMatchScreen), S::LeaveMatchmaking, false, false,
       PANEL(mLeaveMatchmakingWindow), kNone},
      {S::LeaveMatchmaking, PANEL(mLeaveMatchmakingWindow), S::FindingMatch, false, false, kNone,
       PANEL(mLeaveMatchmakingWindow)},
      {S::Loading, kNone, S::Loading, false, false, kNone, kNone},
      {S::CreateOrJoin, PANEL(mCreateOrJoinScreen), S::CreateOrJoin, false, true, kNone,
       PANEL(mCreateOrJoinScreen)},
      {S::CreatingRoom, PANEL(mCreatingRoomScreen), S::CreatingRoom, true, true, kNone, kNone},
      {S::CreateRoomFailed, PANEL(mCreateOrJoinFailedScreen), S::CreateRoomFailed, true, true,
       kNone, kNone},
      {S::CreateRoomSuccess, PANEL(mRoomCreatedScreen), S::CreateOrJoin, true, false,
       PANEL(mCreateOrJoinScreen), PANEL(mRoomCreatedScreen)},
      {S::JoinRoomFailed, PANEL(mCreateOrJoinFailedScreen), S::JoinRoomFailed, false, true, kNone,
       PANEL(mCreateOrJoinFailedScreen)},
      {S::JoinRoom, PANEL(mJoinRoomScreen), S::CreateOrJoin, false, false,
       PANEL(mCreateOrJoinScreen), PANEL(mJoinRoomScreen)},
      {S::JoiningRoom, PANEL(mCreatingRoomScreen), S::JoiningRoom, true, true, kNone, kNone},
      {S::RewardCoins, PANEL(mRewardCoinsWindow), S::RewardCoins, false, false, kNone,
       PANEL(mRewardCoinsWindow)},
      {S::WaitingForRematch, TABLE(mRematchWaitScreen), S::WaitingForRematch, false, false,
       PANEL(mStopWaitingWindow), kNone},
      {S::NoInternet, PANEL(mNoInternetScreen), S::NoInternet, false, true, kNone,
       PANEL(mNoInternetScreen)},
      {S::NoHostFound, PANEL(mNoHostScreen), S::NoHostFound, false, true, kNone,
       PANEL(mNoHostScreen)},
      {S::DisconnectedFromGame, TABLE(mDisconnectedDialog), S::DisconnectedFromGame, false, true,
       kNone, TABLE(mDisconnectedDialog)},
      {S::NotEnoughCoinsForRematch, PANEL(mNotEnoughCoinsForRematchScreen),
       S::NotEnoughCoinsForRematch, false, true, kNone, PANEL(mNotEnoughCoinsForRematchScreen)},
  };
  return cases;
}

#undef PANEL
#undef TABLE

class BackKeyTest : public GameSceneTest {
 protected:
  BackKeyTest() {
    engine().RegisterScene(TableSetup::firstSceneName, [this] { ++firstSceneLoads; });
  }
  void BuildWithNetwork() {
    Build();
    game->SetNetwork(&network);
    network.disconnects = 0;
  }
  int firstSceneLoads = 0;
  RecordingNetwork network;
};

TEST_F(BackKeyTest, EveryPanelsBackKeyDoesWhatItsRowSays) {
  std::set<int> covered;
  for (const BackCase& c : Cases()) covered.insert(static_cast<int>(c.screen));
  for (int value = 0; value <= static_cast<int>(ScreenID::NotEnoughCoinsForRematch); ++value)
    EXPECT_TRUE(covered.count(value)) << "no row for screen " << value;

  for (const BackCase& c : Cases()) {
    SCOPED_TRACE(static_cast<int>(c.screen));
    firstSceneLoads = 0;
    BuildWithNetwork();
    const TableSetupPanels& panels = setup->panels();
    const TableScene& table = game->scene();
    if (c.shownBefore) ShowWindow(c.shownBefore(panels, table));
    setup->SetScreenID(c.screen);
    OnBackButtonHandler(*setup);
    EXPECT_EQ(network.disconnects > 0, c.disconnects);
    if (c.firstScene) {
      // The slide, if any, then the scene goes: nothing of this one may be touched afterwards.
      Advance(1);
      EXPECT_EQ(firstSceneLoads, 1);
      continue;
    }
    Advance(1);
    EXPECT_EQ(firstSceneLoads, 0);
    EXPECT_EQ(setup->screenID(), c.after);
    if (c.shownAfter) {
      EXPECT_TRUE(Shown(c.shownAfter(panels, table)));
    }
    if (c.hiddenAfter) {
      EXPECT_FALSE(Shown(c.hiddenAfter(panels, table)));
    }
  }
}

// The second press on the waiting screen takes the stop-waiting confirmation away again, and
// the wait goes on; the confirmation's leave button leaves the table.
TEST_F(BackKeyTest, TheWaitingScreensConfirmationComesAndGoesWithTheBackKey) {
  BuildWithNetwork();
  ShowWindow(game->scene().mRematchWaitScreen);
  setup->SetScreenID(ScreenID::WaitingForRematch);
  engine::GameObject* confirmation = setup->panels().mStopWaitingWindow;
  OnBackButtonHandler(*setup);
  Advance(0.6);
  EXPECT_TRUE(Shown(confirmation));
  EXPECT_EQ(confirmation->transform().localPosition, kPanelHome);
  OnBackButtonHandler(*setup);
  Advance(0.6);
  EXPECT_FALSE(Shown(confirmation));
  EXPECT_TRUE(Shown(game->scene().mRematchWaitScreen));
  EXPECT_EQ(network.disconnects, 0);
  OnBackButtonHandler(*setup);
  Advance(0.6);
  ASSERT_TRUE(Tap(Find("StopWaitingWindow/Dialog/LeaveButton")));
  Advance(0.1);
  EXPECT_EQ(network.disconnects, 1);
  EXPECT_EQ(firstSceneLoads, 1);
}

// Every panel comes in the same way: shown at its start place, home in half a second.
TEST_F(BackKeyTest, AlertsSlideInFromBelowAndHomeInHalfASecond) {
  BuildWithNetwork();
  setup->NoInternetFound();
  engine::GameObject* alert = setup->panels().mNoInternetScreen;
  EXPECT_EQ(setup->screenID(), ScreenID::NoInternet);
  EXPECT_EQ(alert->transform().localPosition, kPanelBelow);
  Advance(0.25);
  EXPECT_GT(alert->transform().localPosition.y, kPanelBelow.y);
  EXPECT_LT(alert->transform().localPosition.y, 0);
  Advance(0.3);
  EXPECT_EQ(alert->transform().localPosition, kPanelHome);
  EXPECT_FALSE(TableSetup::isGameScreen);
}

}  // namespace
}  // namespace bluff::testing
