/*
 * Drives a UIController over three screens and two windows and checks the order in which pages
 * close, open, change the game state and call back. A request closes the open page first and opens
 * the next one when that close has finished, unless it is forced. While a page animates,
 * Game::tweeningUI is set and further requests are dropped. The fixture records each state change
 * and back key, and the tests step the clock to look at pages in the middle of an animation as
 * well as after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/input.h"
#include "game/ui/ui_builders.h"
#include "game/ui/ui_controller.h"
#include "ui_framework_fixture.h"

namespace {

using bluff::Game;
using bluff::UIController;
using bluff::UIScreen;
using bluff::UIScreens;
using bluff::UIWindow;
using bluff::UIWindows;

// Replaces the back handling with a counter, so the back key test sees how often the key arrives
// without any page moving.
class RecordingController : public UIController {
 public:
  int backs = 0;
  void HandleBack() override { ++backs; }
};

class UIPagesTest : public uitest::UiFrameworkTest {
 protected:
  UIPagesTest() {
    MakeSoundManager();
    for (UIScreens name :
         {UIScreens::MainMenuScreen, UIScreens::SettingsScreen, UIScreens::PauseScreen})
      screens_.push_back(MakePage<UIScreen>(name));
    for (UIWindows name : {UIWindows::GameRulesWindow, UIWindows::HowToPlayWindow})
      windows_.push_back(MakePage<UIWindow>(name));
    engine::GameObject* o = engine::GameObject::Create("Controller");
    controller_ = o->AddComponent<RecordingController>();
    // Both lists have to be in place before the frame below, because Start hides just the pages it
    // finds in them.
    controller_->screens = screens_;
    controller_->windows = windows_;
    state_changes_ =
        Game::onUIStateChangedEvent.Subscribe([this](UIScreens s) { states_.push_back(s); });
    Frame();  // Start: InitApp hides every page
  }

  template <class Page, class Name>
  Page* MakePage(Name name) {
    engine::GameObject* o = bluff::MakeStretched(nullptr, "Page");
    o->AddComponent<engine::CanvasGroup>();
    Page* page = o->AddComponent<Page>();
    // A page type has one of the two name fields, so the choice must be made at compile time. A
    // plain if would compile both branches and fail on the missing field.
    if constexpr (std::is_same_v<Page, UIScreen>)
      page->screenName = name;
    else
      page->windowName = name;
    return page;
  }

  // Returns null for a name the fixture did not create, and the tests dereference the result
  // directly. Ask only for the main menu, settings or pause screen.
  UIScreen* Screen(UIScreens name) {
    for (UIScreen* s : screens_)
      if (s->ScreenName() == name) return s;
    return nullptr;
  }
  UIWindow* Window(UIWindows name) {
    for (UIWindow* w : windows_)
      if (w->WindowName() == name) return w;
    return nullptr;
  }
  // Opens a screen and lets its animation finish.
  void Open(UIScreens name) {
    controller_->ShowScreen(name);
    Advance(1);
  }

  std::vector<UIScreen*> screens_;
  std::vector<UIWindow*> windows_;
  RecordingController* controller_ = nullptr;
  std::vector<UIScreens> states_;
  engine::Subscription state_changes_;
};

TEST_F(UIPagesTest, StartHidesEveryPage) {
  for (UIScreen* s : screens_) EXPECT_FALSE(s->IsActive());
  for (UIWindow* w : windows_) EXPECT_FALSE(w->IsActive());
  EXPECT_EQ(controller_->screensCount, 3);
  EXPECT_EQ(controller_->windowsCount, 2);
}

TEST_F(UIPagesTest, ScreenSlidesInAndSetsTheStateWhenIn) {
  UIScreen* menu = Screen(UIScreens::MainMenuScreen);
  int called = 0;
  controller_->ShowScreen(UIScreens::MainMenuScreen, [&] { ++called; });
  // Lands in the middle of the slide: the page is active and already the active screen, but off
  // its resting place. The next step brings the total to 0.6 s, by which time position, alpha,
  // state and callback must all be settled.
  Advance(0.1);
  EXPECT_TRUE(menu->IsActive());
  EXPECT_TRUE(Game::tweeningUI);
  EXPECT_NE(menu->transform().anchoredPosition(), (engine::Vec2{0, 0}));
  EXPECT_TRUE(states_.empty()) << "the state changes only once the screen is in";
  EXPECT_EQ(Game::activeScreen.get(), menu);
  Advance(0.5);
  EXPECT_FALSE(Game::tweeningUI);
  EXPECT_EQ(menu->transform().anchoredPosition(), (engine::Vec2{0, 0}));
  EXPECT_FLOAT_EQ(menu->canvasGroup->alpha, 1);
  EXPECT_EQ(states_, std::vector<UIScreens>{UIScreens::MainMenuScreen});
  EXPECT_EQ(called, 1);
  EXPECT_EQ(Heard(), std::vector<std::string>{"Slide"});
}

TEST_F(UIPagesTest, PageChangeWhileAPageAnimatesIsIgnored) {
  controller_->ShowScreen(UIScreens::MainMenuScreen);
  Advance(0.1);
  ASSERT_TRUE(Game::tweeningUI);
  int called = 0;
  controller_->ShowScreen(UIScreens::SettingsScreen, [&] { ++called; });
  controller_->ShowWindow(UIWindows::GameRulesWindow, [&] { ++called; });
  // Goes to the page itself and not through the controller, to show that the request is refused on
  // this path too.
  Screen(UIScreens::PauseScreen)->ShowScreen([&] { ++called; });
  // Long enough for a request that had been queued instead of dropped to open its page and show up
  // in the checks below.
  Advance(3);
  EXPECT_FALSE(Screen(UIScreens::SettingsScreen)->IsActive());
  EXPECT_FALSE(Screen(UIScreens::PauseScreen)->IsActive());
  EXPECT_FALSE(Window(UIWindows::GameRulesWindow)->IsActive());
  EXPECT_TRUE(Screen(UIScreens::MainMenuScreen)->IsActive());
  EXPECT_EQ(called, 0) << "an ignored request never calls back";
  EXPECT_EQ(Game::uiScreen(), UIScreens::MainMenuScreen);
}

TEST_F(UIPagesTest, ScreenChangeClosesTheOpenScreenThenOpensTheNext) {
  Open(UIScreens::MainMenuScreen);
  UIScreen* menu = Screen(UIScreens::MainMenuScreen);
  UIScreen* settings = Screen(UIScreens::SettingsScreen);
  controller_->ShowScreen(UIScreens::SettingsScreen);
  // The old screen is still leaving at this point, and the next one must not be active yet, so the
  // two never overlap in an ordinary change.
  Advance(0.1);
  EXPECT_TRUE(menu->IsActive()) << "still sliding out";
  EXPECT_FALSE(settings->IsActive());
  Advance(1);
  EXPECT_FALSE(menu->IsActive());
  EXPECT_TRUE(settings->IsActive());
  EXPECT_EQ(Game::uiScreen(), UIScreens::SettingsScreen);
  EXPECT_EQ(Game::prevUIScreen(), UIScreens::MainMenuScreen);
}

TEST_F(UIPagesTest, ForcedChangeSwapsAtOnceAndReopeningAScreenWorks) {
  Open(UIScreens::MainMenuScreen);
  // The third argument forces the change. The two checks below run without advancing the clock, so
  // the swap has to be complete when the call returns.
  controller_->ShowScreen(UIScreens::SettingsScreen, {}, true);
  EXPECT_FALSE(Screen(UIScreens::MainMenuScreen)->IsActive());
  EXPECT_TRUE(Screen(UIScreens::SettingsScreen)->IsActive());
  Advance(1);
  int called = 0;
  // Asks for the screen that is already open. The request must neither be swallowed nor leave the
  // screen closed, and it calls back once.
  controller_->ShowScreen(UIScreens::SettingsScreen, [&] { ++called; });
  Advance(2);
  EXPECT_TRUE(Screen(UIScreens::SettingsScreen)->IsActive());
  EXPECT_EQ(called, 1);
}

TEST_F(UIPagesTest, WindowReplacesTheOpenOneAfterItsClose) {
  Open(UIScreens::MainMenuScreen);
  UIWindow* rules = Window(UIWindows::GameRulesWindow);
  UIWindow* how = Window(UIWindows::HowToPlayWindow);
  controller_->ShowWindow(UIWindows::GameRulesWindow);
  Advance(1);
  ASSERT_TRUE(rules->IsActive());
  EXPECT_EQ(Game::uiScreen(), UIScreens::MainMenuScreen) << "windows leave the state alone";

  int called = 0;
  controller_->ShowWindow(UIWindows::HowToPlayWindow, [&] { ++called; });
  Advance(0.3);
  EXPECT_TRUE(rules->IsActive()) << "the open window is still closing";
  EXPECT_FALSE(how->IsActive()) << "the next one waits for that close";
  // Waits for the close itself and not for a fixed time, so the test does not depend on the exact
  // length of the animation. The limit of 2 keeps a window that never closes from hanging it.
  RunUntil([&] { return !rules->IsActive(); }, 2);
  Advance(0.1);
  EXPECT_TRUE(how->IsActive());
  Advance(1);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(Game::activeWindow.get(), how);
  EXPECT_TRUE(controller_->IsAnyWindowOpen());
  EXPECT_EQ(Game::uiScreen(), UIScreens::MainMenuScreen);
}

TEST_F(UIPagesTest, ForcedWindowChangeClosesTheOpenOneAtOnce) {
  controller_->ShowWindow(UIWindows::GameRulesWindow);
  Advance(1);
  controller_->ShowWindow(UIWindows::HowToPlayWindow, {}, true);
  EXPECT_FALSE(Window(UIWindows::GameRulesWindow)->IsActive());
  Advance(1);
  EXPECT_TRUE(Window(UIWindows::HowToPlayWindow)->IsActive());
}

// The fixture creates neither the chat window nor the game over screen. Hiding a page that is not
// there calls back immediately, so work chained behind the hide still runs, whereas showing one
// does nothing at all: the list stays at two entries.
TEST_F(UIPagesTest, MissingPagesKeepChainsGoing) {
  std::vector<std::string> calls;
  controller_->HideWindow(UIWindows::ChatWindow, [&] { calls.push_back("hide window"); });
  controller_->HideScreen(UIScreens::GameOverScreen, false,
                          [&] { calls.push_back("hide screen"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"hide window", "hide screen"})) << "called at once";
  controller_->ShowScreen(UIScreens::GameOverScreen, [&] { calls.push_back("show"); });
  Advance(2);
  EXPECT_EQ(calls.size(), 2u) << "an unknown screen never opens nor calls back";
}

TEST_F(UIPagesTest, HideWindowAnimatesAndCallsBack) {
  controller_->ShowWindow(UIWindows::GameRulesWindow);
  Advance(1);
  int called = 0;
  controller_->HideWindow(UIWindows::GameRulesWindow, [&] { ++called; });
  Advance(0.1);
  EXPECT_TRUE(Window(UIWindows::GameRulesWindow)->IsActive());
  EXPECT_EQ(called, 0);
  Advance(1);
  EXPECT_FALSE(Window(UIWindows::GameRulesWindow)->IsActive());
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(controller_->IsAnyWindowOpen());
}

// The flag is shared by all pages. If a page destroyed in the middle of its slide left it set,
// every later page change would be ignored as if an animation were still running.
TEST_F(UIPagesTest, PageDestroyedMidAnimationReleasesTheSharedFlag) {
  controller_->ShowScreen(UIScreens::MainMenuScreen);
  Advance(0.1);
  ASSERT_TRUE(Game::tweeningUI);
  engine::GameObject::Destroy(Screen(UIScreens::MainMenuScreen)->gameObject());
  Frame();
  EXPECT_FALSE(Game::tweeningUI);
}

TEST_F(UIPagesTest, BackKeyReachesTheControllerOncePerRelease) {
  events().QueueKeyDown(engine::Key::Escape);
  Frame();
  EXPECT_EQ(controller_->backs, 0) << "the release is the back key";
  events().QueueKeyUp(engine::Key::Escape);
  Frame();
  // A second frame without new input shows that one release is not reported again.
  Frame();
  EXPECT_EQ(controller_->backs, 1);
}

}  // namespace

namespace {

// A screen change has two halves: the old screen slides out, then the controller opens the next.
// With the controller destroyed in between, the slide must still finish and release the shared
// flag, while the second half must not run on the dead object.
TEST_F(UIPagesTest, ControllerGoneBeforeTheCloseCompletesOpensNothing) {
  Open(UIScreens::MainMenuScreen);
  controller_->ShowScreen(UIScreens::SettingsScreen);
  Advance(0.1);
  engine::GameObject::Destroy(controller_->gameObject());
  Advance(1);
  EXPECT_FALSE(Screen(UIScreens::MainMenuScreen)->IsActive());
  EXPECT_FALSE(Screen(UIScreens::SettingsScreen)->IsActive());
  EXPECT_FALSE(Game::tweeningUI);
}

}  // namespace
