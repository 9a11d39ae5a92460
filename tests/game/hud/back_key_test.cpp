// The back key in the game scene: the first rule that applies acts, once per press.
#include "hud_fixture.h"

namespace bluff::testing {
namespace {

// Drives the game scene on the fake clock, sends Escape through the event queue and checks which
// layer reacted: an overlay, a dialog, an open window, the result screen, the table choice or the
// pause page. A test brings the scene to a known state, presses with Back(), which itself runs one
// frame, and then advances the clock so that animations end before the next check. The tests of
// the table choice build the scene with the choice still open, so they wait for the TableSettings
// screen instead of a started match.
class BackKeyTest : public HudTest {};

TEST_F(BackKeyTest, OnTheTableTogglesThePauseScreen) {
  UntilMatchStarts();
  Back();
  Advance(1);
  EXPECT_TRUE(controller().gamePaused());
  EXPECT_TRUE(Shown("PauseScreen"));
  EXPECT_EQ(Game::uiScreen(), UIScreens::PauseScreen);
  Back();
  Advance(1);
  EXPECT_FALSE(controller().gamePaused());
  EXPECT_FALSE(Shown("PauseScreen"));
  EXPECT_TRUE(Shown("GameplayScreen"));
}

TEST_F(BackKeyTest, ACancellableOverlayTakesTheKeyAndTheControllerDoesNothingInThatFrame) {
  UntilMatchStarts();
  int cancelled = 0;
  DialogBox::ShowLoadingScreen("Searching", true, [&] { ++cancelled; });
  Advance(1);
  Back();
  // Read right after the one frame inside Back(). The cancel count and the pause state are read a
  // second later, by when a pause begun by the same press would show.
  EXPECT_FALSE(DialogBox::showingLoadingScreen()) << "the overlay's own back handling ran";
  Advance(1);
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(controller().gamePaused()) << "the same press must not also pause";
  Back();
  Advance(1);
  EXPECT_TRUE(controller().gamePaused()) << "the next press reaches the table again";
}

TEST_F(BackKeyTest, AnOverlayThatCannotBeCancelledSwallowsTheKey) {
  UntilMatchStarts();
  DialogBox::ShowLoadingScreen("Please wait", false);
  Advance(1);
  Back();
  Advance(1);
  EXPECT_TRUE(DialogBox::showingLoadingScreen());
  EXPECT_FALSE(controller().gamePaused());
}

TEST_F(BackKeyTest, ADialogIsClosedWithItsCancelReportAndTheMatchIsNotPaused) {
  UntilMatchStarts();
  std::vector<std::pair<bool, bool>> answers;
  DialogBox::Show("Title", "Body", "Yes", "No", [&](bool yes, bool cancelled) {
    answers.push_back({yes, cancelled});
  });
  Advance(1);
  Back();
  Advance(2);
  EXPECT_FALSE(DialogBox::showingDialog());
  // Each pair is (yes, cancelled). Comparing the whole vector also proves that the callback ran
  // exactly once.
  EXPECT_EQ(answers, (std::vector<std::pair<bool, bool>>{{false, true}}));
  EXPECT_FALSE(controller().gamePaused());
}

TEST_F(BackKeyTest, AnOpenWindowIsClosedFirst) {
  UntilMatchStarts();
  // Member function pointers let one loop open each window on the same controller. Every pass must
  // end with no window open and no pause, because the next pass starts from there.
  for (auto open :
       {&GameSceneUIController::ShowGameRulesWindow, &GameSceneUIController::ShowHowToPlayWindow,
        &GameSceneUIController::ShowChatWindow}) {
    (controller().*open)();
    Advance(1);
    ASSERT_TRUE(controller().IsAnyWindowOpen());
    Back();
    Advance(1);
    EXPECT_FALSE(controller().IsAnyWindowOpen());
    EXPECT_FALSE(controller().gamePaused());
  }
}

TEST_F(BackKeyTest, TwoQuickPressesOnTheTableLeaveItPausedOnce) {
  UntilMatchStarts();
  Back();
  // One more frame after the one inside Back() keeps the second press within the slide. If that
  // press counted as a toggle, the match would end up running again.
  Frame();
  Back();  // while the pause page slides in
  Advance(1.5);
  EXPECT_TRUE(controller().gamePaused());
  EXPECT_TRUE(Shown("PauseScreen"));
}

TEST_F(BackKeyTest, OnTheResultScreenItGoesOnToTheTitleScene) {
  UntilMatchStarts();
  game->DeclareGameWinner(Turn::Turn2);
  Advance(2);
  ASSERT_TRUE(Shown("GameOverScreen"));
  EXPECT_FALSE(Shown("GameplayScreen/BackButton")) << "back and coins buttons go with the result";
  EXPECT_FALSE(Shown("GameplayScreen/CoinsButton"));
  Back();
  Frame();
  EXPECT_TRUE(Loaded("IntroScene"));
}

// Table-choice panels are the table controller's: the HUD passes the key on to it.
class BackKeyOnTableChoiceTest : public HudTest {
 protected:
  BackKeyOnTableChoiceTest() : HudTest(4, 100, true) {}
};

TEST_F(BackKeyOnTableChoiceTest, BackAndCoinsButtonsComeWithTheMatch) {
  ASSERT_TRUE(RunUntil([&] { return setup->screenID() == ScreenID::TableSettings; }, 3));
  Advance(1);
  EXPECT_FALSE(Shown("GameplayScreen/BackButton"));
  EXPECT_FALSE(Shown("GameplayScreen/CoinsButton"));
  setup->OnTableSelected(50);
  Advance(1);
  EXPECT_TRUE(Shown("GameplayScreen/BackButton"));
  EXPECT_TRUE(Shown("GameplayScreen/CoinsButton"));
}

TEST_F(BackKeyOnTableChoiceTest, LeavesTheTableChoiceForTheFirstScene) {
  ASSERT_TRUE(RunUntil([&] { return setup->screenID() == ScreenID::TableSettings; }, 3));
  Advance(1);
  // Still false because no match has been dealt; UntilMatchStarts() waits for this same flag.
  EXPECT_FALSE(TableSetup::isGameScreen);
  Back();
  Frame();
  EXPECT_TRUE(Loaded(TableSetup::firstSceneName.c_str()));
}

TEST_F(BackKeyOnTableChoiceTest, SlidesTheNotEnoughCoinsWindowOutFirst) {
  ASSERT_TRUE(RunUntil([&] { return setup->screenID() == ScreenID::TableSettings; }, 3));
  Advance(1);
  // One coin more than the wallet holds, so the table is out of reach whatever the balance: with
  // 1000 coins the test asks for 1001.
  setup->OnTableSelected(game->GetCoins() + 1);
  Advance(1);
  ASSERT_NE(setup->panels().mNotEnoughCoinsWindow, nullptr);
  ASSERT_TRUE(setup->panels().mNotEnoughCoinsWindow->activeInHierarchy());
  Back();
  Advance(1.5);
  // The press is spent on the window alone, so the table choice must still be the current screen
  // and the first scene must not be loaded.
  EXPECT_FALSE(setup->panels().mNotEnoughCoinsWindow->activeInHierarchy());
  EXPECT_FALSE(Loaded(TableSetup::firstSceneName.c_str()));
  EXPECT_EQ(setup->screenID(), ScreenID::TableSettings);
}

// The table choice's two ways out, the back key and the panel's close button, must do the same:
// the whole panel goes at once and the app's first scene follows.
enum class WayOut { BackKey, CloseButton };
// GoogleTest finds this by argument-dependent lookup and prints the text in failure messages.
void PrintTo(WayOut way, std::ostream* os) {
  *os << (way == WayOut::BackKey ? "the back key" : "the close button");
}

class TableChoiceWayOutTest : public BackKeyOnTableChoiceTest,
                              public ::testing::WithParamInterface<WayOut> {
 protected:
  // Taps the close button at its centre, as a player would; false when something else is on top
  // there.
  bool TapCloseButton() {
    engine::GameObject* close = setup->panels().mTableSelection->FindChild("Dialog/CloseButton");
    if (!close || !close->activeInHierarchy()) return false;
    const engine::Vec2 point = close->transform().WorldRect().Center();
    // The hit is taken before the tap, since the tap may remove the panel. A raycast can land on a
    // child of the button, so the loop climbs to the nearest object with a Button; ending at null
    // or at another button means the close button is covered.
    engine::GameObject* hit = events().Raycast(point);
    while (hit && !hit->GetComponent<engine::Button>()) hit = hit->parent();
    TapAt(point);
    return hit == close;
  }
};

TEST_P(TableChoiceWayOutTest, TakesTheWholePanelAwayAndGoesOnToTheFirstScene) {
  ASSERT_TRUE(RunUntil([&] { return setup->screenID() == ScreenID::TableSettings; }, 3));
  Advance(1);  // the panel has slid in
  // Leaving may destroy the panel, so it is held weakly: a destroyed panel tests false, and the
  // check after the press accepts either destroyed or inactive.
  const engine::WeakRef<engine::GameObject> panel(setup->panels().mTableSelection);
  ASSERT_TRUE(panel && panel->activeInHierarchy());
  if (GetParam() == WayOut::BackKey)
    Back();
  else
    ASSERT_TRUE(TapCloseButton());
  EXPECT_FALSE(panel && panel->activeInHierarchy()) << "the panel goes, not only its seat row";
  Frame();
  EXPECT_TRUE(Loaded(TableSetup::firstSceneName.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Ways, TableChoiceWayOutTest,
                         ::testing::Values(WayOut::BackKey, WayOut::CloseButton),
                         [](const ::testing::TestParamInfo<WayOut>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // spaced texts of PrintTo cannot serve here.
                           return info.param == WayOut::BackKey ? "BackKey" : "CloseButton";
                         });

}  // namespace
}  // namespace bluff::testing
