/*
 * Exercises pages assembled by the builder functions as the game uses them: a screen, a framed
 * window and a dialog box share one canvas and are driven through a UIController. The fixture
 * registers the pages with the controller and routes the window's close mark back to HideWindow,
 * so a tap travels from the event system through the subscription to the page. The connection and
 * session checks are judged by their return value and by the dialog they raise. Reachability comes
 * from a headless platform, which lets a test go offline at will.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/services/headless_platform_services.h"
#include "game/ui/dialog_box.h"
#include "game/ui/dialog_prefabs.h"
#include "game/ui/localization.h"
#include "game/ui/ui_builders.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_page_builders.h"
#include "ui_framework_fixture.h"

namespace {

using bluff::UIScreens;
using bluff::UIWindows;

class BuiltPagesTest : public uitest::UiFrameworkTest {
 protected:
  BuiltPagesTest() : platform_({}), platform_scope_(&platform_) {
    bluff::EnsureLocalizationLoaded();
    bluff::SetLanguage(bluff::LanguageCode::en);
    canvas_ = bluff::MakeStretched(nullptr, "Canvas");
    screen_ = bluff::CreateScreen(canvas_, "Pause", UIScreens::PauseScreen);
    rules_ = bluff::CreateFramedWindow(canvas_, "Rules", UIWindows::GameRulesWindow,
                                       bluff::LKeys::GAMERULES);
    bluff::CreateDialogBox(canvas_);
    controller_ = engine::GameObject::Create("Controller")->AddComponent<bluff::UIController>();
    controller_->screens = {screen_};
    controller_->windows = {rules_.window};
    // The close mark only raises an action, so without this subscription a tap on it would leave
    // the window open.
    close_ = rules_.closeButton->onButtonPressAction.Subscribe(
        [this] { controller_->HideWindow(UIWindows::GameRulesWindow); });
    // The controller's Start hides the registered pages in this frame, so both lists must be
    // filled before it runs.
    Frame();
  }

  // Declared before the scope that takes its address, so it is built first and destroyed after it.
  engine::HeadlessPlatformServices platform_;
  engine::ScopedPlatform platform_scope_;
  engine::GameObject* canvas_ = nullptr;
  bluff::UIScreen* screen_ = nullptr;
  bluff::BuiltWindow rules_;
  bluff::UIController* controller_ = nullptr;
  engine::Subscription close_;
};

TEST_F(BuiltPagesTest, PagesStartHiddenAndOpenThroughTheController) {
  EXPECT_FALSE(screen_->IsActive());
  EXPECT_FALSE(rules_.window->IsActive());
  ASSERT_NE(screen_->GetComponent<engine::CanvasGroup>(), nullptr);
  controller_->ShowScreen(UIScreens::PauseScreen);
  Advance(1);
  EXPECT_TRUE(screen_->IsActive());
  EXPECT_EQ(bluff::Game::uiScreen(), UIScreens::PauseScreen);
}

TEST_F(BuiltPagesTest, FramedWindowShowsItsTitleAndClosesFromItsCloseMark) {
  controller_->ShowWindow(UIWindows::GameRulesWindow);
  Advance(1);
  ASSERT_TRUE(rules_.window->IsActive());
  EXPECT_EQ(rules_.title->text, bluff::GetLocTxt(bluff::LKeys::GAMERULES));
  EXPECT_FALSE(rules_.title->text.empty());
  const engine::Rect frame = rules_.content->parent()->transform().WorldRect();
  const engine::Rect content = rules_.content->transform().WorldRect();
  EXPECT_GE(content.y, frame.y);
  // The top edge is y + h, so for a frame at y 0 with height 600 the content may reach 520 at
  // most.
  EXPECT_LE(content.y + content.h, frame.y + frame.h - 80) << "below the header band";

  ASSERT_TRUE(events().Tap(rules_.closeButton->gameObject()));
  Frame();
  Advance(1.5);
  EXPECT_FALSE(rules_.window->IsActive());
}

TEST_F(BuiltPagesTest, OfflineCheckShowsTheNoInternetDialogAndRunsTheCallbackOnItsAnswer) {
  platform_.SetReachability(engine::Reachability::NotReachable);
  int answered = 0;
  // The call returns false at once, while the callback waits for the dialog's OK button. That is
  // why the count is still 0 after the dialog appears.
  EXPECT_FALSE(controller_->CheckIfConnectedToInternet(true, [&] { ++answered; }));
  Advance(1);
  bluff::Dialog* dialog = bluff::DialogBox::mInst()->messageBox();
  ASSERT_TRUE(bluff::DialogBox::showingDialog());
  EXPECT_EQ(dialog->body->text, bluff::GetLocTxt(bluff::LKeys::CHECKCONNECTION));
  EXPECT_EQ(answered, 0);
  ASSERT_TRUE(events().Tap(dialog->okButton->gameObject()));
  Frame();
  Advance(1);
  EXPECT_EQ(answered, 1);
}

TEST_F(BuiltPagesTest, OnlineCheckAsksNothing) {
  EXPECT_TRUE(controller_->CheckIfConnectedToInternet(true));
  Advance(1);
  EXPECT_FALSE(bluff::DialogBox::showingDialog());
}

TEST_F(BuiltPagesTest, SessionCheckAlertsWhenNotLoggedIn) {
  EXPECT_FALSE(controller_->CheckIfLoggedInToCurrentSession(false));
  EXPECT_FALSE(bluff::DialogBox::showingDialog()) << "not asked to show";
  // This hook is static and outlives the fixture. Clearing it two lines down keeps it out of later
  // tests and also sets up the last check, where an empty hook counts as not logged in.
  bluff::UIController::loggedInToCurrentSession = [] { return true; };
  EXPECT_TRUE(controller_->CheckIfLoggedInToCurrentSession(true));
  bluff::UIController::loggedInToCurrentSession = nullptr;
  EXPECT_FALSE(controller_->CheckIfLoggedInToCurrentSession(true));
  Advance(1);
  EXPECT_EQ(bluff::DialogBox::mInst()->messageBox()->body->text,
            bluff::GetLocTxt(bluff::LKeys::NOTLOGGEDINMESSAGE));
}

}  // namespace
