/*
 * Drives the game's message box, toasts and loading overlay through real taps, keys and frames,
 * and records which answers come back and when. The calls on DialogBox are static and act on the
 * box that woke last, so the fixture builds a canvas with its own box for each test. Clicks, fades
 * and timers take engine time; the tests therefore advance the clock between steps and often look
 * both before and after something is due. Message and overlay displace each other, and several
 * tests check what is left of the one that had to go.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/input.h"
#include "game/ui/dialog_box.h"
#include "game/ui/dialog_prefabs.h"
#include "game/ui/ui_builders.h"
#include "game/ui/ui_controller.h"
#include "ui_framework_fixture.h"

namespace {

using bluff::Dialog;
using bluff::DialogBox;

struct Answer {
  bool response;
  bool didCancel;
  double at;
  // The time is left out of the comparison, so expected answers can be written with 0; tests that
  // care about timing read it directly.
  bool operator==(const Answer& o) const {
    return response == o.response && didCancel == o.didCancel;
  }
};

class DialogBoxTest : public uitest::UiFrameworkTest {
 protected:
  DialogBoxTest() {
    MakeSoundManager();
    canvas_ = bluff::MakeStretched(nullptr, "Canvas");
    bluff::CreateDialogBox(canvas_);
    Frame();
    dialog_ = DialogBox::mInst()->messageBox();
    // Sounds made while the box was being built are dropped, so Heard lists only what the test
    // itself causes.
    audio_.ClearEffects();
  }

  // Each report adds an entry, so an answer given twice shows up as two. The callback holds the
  // fixture by pointer and must not be called after the test has ended.
  Dialog::Callback Record() {
    return [this](bool response, bool cancel) {
      answers_.push_back({response, cancel, engine().time()});
    };
  }
  // A tap on the button and the frames until its click is delivered.
  void Press(MarloUiFramework::UIButton* button) {
    ASSERT_TRUE(events().Tap(button->gameObject()));
    Frame();
    // The click comes only after the button's own press time; the extra hundredth carries the
    // clock past its end.
    Advance(button->duration + 0.01);
  }
  // Gives the engine time at which the click was delivered, or -1 if it never was. The
  // subscription is made before the press so that the click cannot be missed.
  double ClickTime(MarloUiFramework::UIButton* button) {
    double at = -1;
    auto sub = button->onButtonPressAction.Subscribe([&] { at = engine().time(); });
    Press(button);
    return at;
  }

  engine::GameObject* canvas_ = nullptr;
  Dialog* dialog_ = nullptr;
  std::vector<Answer> answers_;
};

TEST_F(DialogBoxTest, OneButtonDialogShowsAndReportsItsAnswer) {
  ASSERT_NE(dialog_, nullptr);
  DialogBox::Show("Réseau", "Check your connection", "OK", Record());
  Advance(1);
  EXPECT_TRUE(DialogBox::showingDialog());
  EXPECT_TRUE(dialog_->dialogPanel->activeSelf());
  // The title is put in capitals, accented letters included, while the body stays as it was given.
  EXPECT_EQ(dialog_->title->text, "RÉSEAU");
  EXPECT_EQ(dialog_->body->text, "Check your connection");
  EXPECT_EQ(dialog_->okButtonText->text, "OK");
  EXPECT_TRUE(dialog_->okButton->gameObject()->activeSelf());
  EXPECT_FALSE(dialog_->yesButton->gameObject()->activeSelf());
  EXPECT_FALSE(dialog_->cancelButton->activeSelf());
  EXPECT_EQ(dialog_->dialogPanelAnimatorState(), Dialog::kPanelEntryState);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Slide", "ButtonTap"}));

  Press(dialog_->okButton);
  EXPECT_TRUE(answers_.empty()) << "reported when the panel has faded out";
  Advance(1);
  ASSERT_EQ(answers_, (std::vector<Answer>{{true, false, 0}}));
  EXPECT_FALSE(DialogBox::showingDialog());
  EXPECT_FALSE(dialog_->dialogPanel->activeSelf());
}

TEST_F(DialogBoxTest, SecondDialogIsDroppedWhileOneIsUp) {
  DialogBox::Show("First", "one", "OK", Record());
  Advance(1);
  audio_.ClearEffects();
  bool second_answered = false;
  // The last argument asks for auto-close. As the request is dropped, it must not start a timer
  // that would later take down the first dialog.
  DialogBox::Show(
      "Second", "two", "OK", [&](bool, bool) { second_answered = true; }, false, true);
  DialogBox::Show("Third", "three", "Yes", "No", [&](bool, bool) { second_answered = true; });
  // The first dialog's sounds were cleared above. The one-button request gives Slide and
  // ButtonTap, the two-button one Slide twice.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Slide", "ButtonTap", "Slide", "Slide"}))
      << "dropped requests still sound";
  Advance(3);
  EXPECT_EQ(dialog_->title->text, "FIRST");
  EXPECT_TRUE(DialogBox::showingDialog()) << "the dropped request's auto-close is not armed";
  Press(dialog_->okButton);
  Advance(1);
  EXPECT_EQ(answers_.size(), 1u);
  EXPECT_FALSE(second_answered);
}

struct KeepCase {
  const char* name;
  bool yes;  // press yes (else no)
};
// GoogleTest finds this overload through the type's namespace and prints the case's name in its
// messages instead of the raw bytes.
void PrintTo(const KeepCase& c, std::ostream* os) {
  *os << c.name;
}

class KeepDialogTest : public DialogBoxTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeepDialogTest, AnswerIsReportedAtOnceAndTheDialogStays) {
  // Only the last flag, which keeps the dialog, is set. Skipping the callback delay is off, so the
  // immediate report comes from the keeping alone.
  DialogBox::Show("Quit", "Sure?", "Yes", "No", Record(), false, false, false, true);
  Advance(1);
  auto* button = GetParam().yes ? dialog_->yesButton : dialog_->noButton;
  const double clicked = ClickTime(button);
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_EQ(answers_[0], (Answer{GetParam().yes, false, 0}));
  // Equal times mean that the answer was reported in the very frame of the click.
  EXPECT_DOUBLE_EQ(answers_[0].at, clicked);
  Advance(2);
  EXPECT_TRUE(DialogBox::showingDialog());
  EXPECT_TRUE(dialog_->dialogPanel->activeSelf());
  EXPECT_TRUE(dialog_->keepDialog());
  Press(button);
  EXPECT_EQ(answers_.size(), 2u) << "a kept dialog answers every press";
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keep, KeepDialogTest,
                         ::testing::Values(KeepCase{"Yes", true}, KeepCase{"No", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SkipCase {
  const char* name;
  bool skipCallbackDelay;
  double delay;  // from the click to the report
};
void PrintTo(const SkipCase& c, std::ostream* os) {
  *os << c.name;
}

class SkipCallbackDelayTest : public DialogBoxTest,
                              public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipCallbackDelayTest, YesIsReportedBeforeOrAfterTheFade) {
  DialogBox::Show("Quit", "Sure?", "Yes", "No", Record(), false, false,
                  GetParam().skipCallbackDelay);
  Advance(1);
  const double clicked = ClickTime(dialog_->yesButton);
  Advance(1);
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_TRUE(answers_[0].response);
  // Reports fall on frames and not exactly at the end of the fade, hence the small tolerance.
  EXPECT_NEAR(answers_[0].at - clicked, GetParam().delay, 0.02);
  EXPECT_FALSE(DialogBox::showingDialog());
}

INSTANTIATE_TEST_SUITE_P(Skip, SkipCallbackDelayTest,
                         ::testing::Values(SkipCase{"Skipped", true, 0.0},
                                           SkipCase{"AfterFade", false, Dialog::TWEENSPEED}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the delay skipped, the answer runs while the first dialog is still on its way out. By then
// that dialog must no longer count as up, or the new request would be dropped, and the rest of its
// fade must not hide the new one; full alpha at the end shows this.
TEST_F(DialogBoxTest, AnswerThatShowsTheNextDialogKeepsItUp) {
  DialogBox::Show(
      "Quit", "Sure?", "Yes", "No", [](bool, bool) { DialogBox::Show("Bye", "See you", "OK"); },
      false, false, true);
  Advance(1);
  Press(dialog_->yesButton);
  Advance(1);
  EXPECT_TRUE(DialogBox::showingDialog());
  EXPECT_EQ(dialog_->title->text, "BYE");
  EXPECT_TRUE(dialog_->dialogPanel->activeSelf());
  EXPECT_FLOAT_EQ(dialog_->dialogScreenCanvasGroup->alpha, 1);
}

TEST_F(DialogBoxTest, CancelReportsACancelledAnswer) {
  DialogBox::Show("Quit", "Sure?", "Yes", "No", Record(), false, true);
  Advance(1);
  EXPECT_TRUE(dialog_->cancelButton->activeSelf());
  // The cancel button is held as a plain object, unlike the others, so its button component has to
  // be fetched first.
  Press(dialog_->cancelButton->GetComponent<MarloUiFramework::UIButton>());
  Advance(1);
  EXPECT_EQ(answers_, (std::vector<Answer>{{false, true, 0}}));
  EXPECT_FALSE(DialogBox::showingDialog());
  DialogBox::CloseDialogWithCancelCallback();
  EXPECT_EQ(answers_.size(), 1u) << "nothing to cancel once it is down";
}

TEST_F(DialogBoxTest, AutoCloseHidesTheOkButtonAndClosesAfterItsDelay) {
  DialogBox::Show("Saved", "Done", "OK", Record(), false, true, 3.f);
  Advance(1);
  EXPECT_FALSE(dialog_->okButton->gameObject()->activeSelf());
  // With a delay of 3, the dialog is still up at 2.5 seconds and has gone by 3.5.
  Advance(1.5);
  EXPECT_TRUE(DialogBox::showingDialog());
  Advance(1);
  EXPECT_FALSE(DialogBox::showingDialog());
  EXPECT_TRUE(answers_.empty()) << "closing itself is no answer";
}

// The first dialog is closed by force long before its timer runs out, and the next one appears
// without a frame in between. A timer not tied to its own dialog would close the wrong one during
// the three seconds.
TEST_F(DialogBoxTest, StaleAutoCloseTimerLeavesTheNextDialogAlone) {
  DialogBox::Show("Saved", "Done", "OK", Record(), false, true);
  Advance(0.5);
  DialogBox::ForceCloseDialogWithCancelCallback();
  DialogBox::Show("Next", "Stays", "OK", Record());
  Advance(3);
  EXPECT_TRUE(DialogBox::showingDialog());
  EXPECT_EQ(dialog_->title->text, "NEXT");
}

struct ToastCase {
  int words;
  bool broken;
};
void PrintTo(const ToastCase& c, std::ostream* os) {
  *os << c.words << " words";
}

class ToastTest : public DialogBoxTest, public ::testing::WithParamInterface<ToastCase> {};

// Builds numbered words with single spaces: 3 gives "w1 w2 w3", and 0 an empty text.
std::string Words(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += (i > 1 ? " w" : "w") + std::to_string(i);
  return s;
}

// Up to 14 words stay on one line; from 15 on a single break replaces the space before w8. The
// expected text takes the first seven words, the break and w8, then whatever follows the first
// eight, so 20 words still get only one break.
TEST_P(ToastTest, LongToastsBreakBeforeTheEighthWord) {
  DialogBox::ShowToastMessage(Words(GetParam().words), 2);
  Advance(0.6);
  const std::string& shown = dialog_->toastText->text;
  if (GetParam().broken) {
    EXPECT_EQ(shown, Words(7) + "\nw8" + Words(GetParam().words).substr(Words(8).size()));
  } else {
    EXPECT_EQ(shown, Words(GetParam().words));
  }
  EXPECT_TRUE(dialog_->toastScreen->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Toasts, ToastTest,
                         ::testing::Values(ToastCase{1, false}, ToastCase{14, false},
                                           ToastCase{15, true}, ToastCase{20, true}));

TEST_F(DialogBoxTest, ToastHidesAfterItsTimeAndANewOneRestartsIt) {
  DialogBox::ShowToastMessage("Copied", 2);
  Advance(1.5);
  DialogBox::ShowToastMessage("Copied again", 2);
  // Three seconds after the first toast its own time is long over, but the second is only 1.5 old.
  // The toast must still be fully visible, and it goes once the second one's 2 seconds and the
  // fade have passed.
  Advance(1.5);
  EXPECT_TRUE(dialog_->toastScreen->activeSelf());
  EXPECT_EQ(dialog_->toastText->text, "Copied again");
  EXPECT_FLOAT_EQ(dialog_->toastScreenCanvasGroup->alpha, 1);
  Advance(1.1);
  EXPECT_FALSE(dialog_->toastScreen->activeSelf());
  EXPECT_FALSE(DialogBox::showingDialog()) << "toasts are not dialogs";
}

TEST_F(DialogBoxTest, LoadingOverlayShowsOnceAndThenOnlyChangesItsText) {
  DialogBox::ShowLoadingScreen("Logging in", true);
  Advance(1);
  EXPECT_TRUE(DialogBox::showingLoadingScreen());
  EXPECT_TRUE(dialog_->loadingScreen->activeSelf());
  EXPECT_TRUE(dialog_->loadingWheel->activeSelf());
  EXPECT_EQ(dialog_->loadingWheelAnimatorState(), Dialog::kLoadingWheelState);
  EXPECT_NE(dialog_->loadingWheel->transform().localRotationZ, 0.f) << "the wheel turns";
  EXPECT_TRUE(dialog_->cancelLoadingButton->gameObject()->activeSelf());
  // The overlay is already up, so the false here is ignored and the cancel button's earlier
  // setting stays.
  DialogBox::ShowLoadingScreen("Fetching data", false);
  EXPECT_EQ(dialog_->loadingText->text, "Fetching data");
  EXPECT_TRUE(dialog_->canCancelLoadingScreen()) << "only the text changed";

  DialogBox::HideLoadingScreen();
  EXPECT_FALSE(DialogBox::showingLoadingScreen());
  Advance(1);
  EXPECT_FALSE(dialog_->loadingScreen->activeSelf());
}

TEST_F(DialogBoxTest, MessageAndOverlayHideEachOther) {
  DialogBox::ShowLoadingScreen("Please wait");
  Advance(1);
  DialogBox::Show("Error", "Failed", "OK", Record());
  // No frame has run since the message was requested: the overlay goes at once, without a fade.
  EXPECT_FALSE(DialogBox::showingLoadingScreen());
  EXPECT_FALSE(dialog_->loadingScreen->activeSelf());
  Advance(1);
  DialogBox::HideLoadingScreen();
  EXPECT_TRUE(DialogBox::showingDialog()) << "hiding a gone overlay leaves the message counted";
  DialogBox::ShowLoadingScreen("Again");
  EXPECT_FALSE(DialogBox::showingDialog());
  EXPECT_FALSE(dialog_->dialogPanel->activeSelf());
}

TEST_F(DialogBoxTest, TwoButtonDialogTakesThePlaceOfTheOverlay) {
  DialogBox::ShowLoadingScreen("Please wait");
  Advance(1);
  DialogBox::Show("Quit", "Sure?", "Yes", "No", Record());
  EXPECT_FALSE(DialogBox::showingLoadingScreen());
  Advance(1);
  EXPECT_TRUE(dialog_->yesButton->gameObject()->activeSelf());
  EXPECT_TRUE(dialog_->noButton->gameObject()->activeSelf());
  EXPECT_FALSE(dialog_->okButton->gameObject()->activeSelf());
}

// Notes at each back press whether the overlay still counted as up, which reveals the order in
// which the key was handled.
class SawOverlayController : public bluff::UIController {
 public:
  std::vector<bool> overlay_up_at_back;
  void HandleBack() override { overlay_up_at_back.push_back(DialogBox::showingLoadingScreen()); }
};

TEST_F(DialogBoxTest, BackKeyCancelsTheOverlayFirstThenReachesTheControllerInTheSameFrame) {
  auto* controller = engine::GameObject::Create("Controller")->AddComponent<SawOverlayController>();
  int cancelled = 0;
  DialogBox::ShowLoadingScreen("Searching", true, [&] { ++cancelled; });
  Advance(1);
  // Press and release are queued together, so a single frame handles the whole key stroke.
  events().QueueKeyDown(engine::Key::Escape);
  events().QueueKeyUp(engine::Key::Escape);
  Frame();
  EXPECT_FALSE(DialogBox::showingLoadingScreen());
  // One entry shows that the same key stroke reached the controller, and false that the overlay
  // had been dismissed before it. The other order would have recorded true.
  EXPECT_EQ(controller->overlay_up_at_back, std::vector<bool>{false});
  // The checks lie just before and just after the end of the fade, to pin the report to that
  // moment.
  Advance(Dialog::TWEENSPEED - 0.05);
  EXPECT_EQ(cancelled, 0) << "the cancel is reported once the overlay has faded";
  Advance(0.1);
  EXPECT_EQ(cancelled, 1);
  events().QueueKeyDown(engine::Key::Escape);
  events().QueueKeyUp(engine::Key::Escape);
  Frame();
  Advance(1);
  // The second key stroke finds no overlay, so it goes to the controller and the cancel is not
  // reported again.
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(controller->overlay_up_at_back.size(), 2u);
}

TEST_F(DialogBoxTest, BackKeyLeavesAnOverlayThatCannotBeCancelled) {
  DialogBox::ShowLoadingScreen("Logging in", false);
  Advance(1);
  EXPECT_FALSE(dialog_->cancelLoadingButton->gameObject()->activeSelf());
  events().QueueKeyDown(engine::Key::Escape);
  events().QueueKeyUp(engine::Key::Escape);
  Frame();
  EXPECT_TRUE(DialogBox::showingLoadingScreen());
}

// The replacement template builds an object with no Dialog in it. Two requests follow, but the
// template runs once, so the failed attempt is remembered and both requests come to nothing
// without a crash.
TEST_F(DialogBoxTest, TemplateWithoutADialogIsTriedOnce) {
  engine::GameObject* scene2 = bluff::MakeStretched(nullptr, "Canvas2");
  auto* box = scene2->AddComponent<DialogBox>();
  int built = 0;
  // The template can still be replaced after the component has been added, because the box builds
  // its dialog only when it is first needed.
  box->dialogTemplate = [&](engine::GameObject* parent) {
    ++built;
    return bluff::MakeStretched(parent, "Empty");
  };
  EXPECT_EQ(DialogBox::mInst(), box) << "the last one to wake is the scene's";
  DialogBox::Show("A", "B", "OK");
  DialogBox::ShowToastMessage("hello");
  EXPECT_FALSE(DialogBox::showingDialog());
  EXPECT_EQ(built, 1);
  EXPECT_EQ(box->mChild(), nullptr);
}

}  // namespace

namespace {

TEST_F(DialogBoxTest, MessageDimsTheWholeCanvasBehindIt) {
  DialogBox::Show("Alert", "Body", "OK");
  Advance(1);
  engine::GameObject* backdrop = dialog_->dialogPanel->FindChild("Backdrop");
  ASSERT_NE(backdrop, nullptr);
  auto* dim = backdrop->GetComponent<engine::Image>();
  ASSERT_NE(dim, nullptr);
  EXPECT_GT(dim->color.a, 0.3f);
  EXPECT_EQ(backdrop->transform().WorldRect(), (engine::Rect{0, 0, 1280, 720}));
  // The point lies near a corner of the canvas, well away from the message itself, so only the
  // backdrop can catch it.
  EXPECT_EQ(events().Raycast({20, 20}), backdrop) << "taps meant for the page below are taken";
}

}  // namespace
