/*
 * Drives a button with simulated pointer input and checks its clicks, press animation, colours,
 * sound, sizing and entrance. MakeButton assembles the button with a label and an icon, counts its
 * clicks and lets the entrance finish, so a test starts from a settled button. A release inside
 * doesn't click at once: the click follows after the button's duration, so tests advance time
 * before they read the count. Tests that listen for the tap sound also create the sound manager
 * first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "game/ui/ui_button.h"
#include "ui_framework_fixture.h"

namespace {

using engine::Color;
using engine::Vec2;
using MarloUiFramework::ButtonState;
using MarloUiFramework::UIButton;
using MarloUiFramework::UIButtonStyle;
using MarloUiFramework::UIButtonStyleEntry;

// The three colours differ from one another, so a check for one look can't be met by another.
constexpr Color kNormal{1, 1, 1, 1};
constexpr Color kDisabled{0.5f, 0.5f, 0.5f, 1};
constexpr Color kPressed{0.2f, 0.8f, 0.2f, 1};
constexpr Vec2 kOutside{900, 600};

// Builds a new style on each call, so a test can edit its entry without changing the style of
// other tests.
std::shared_ptr<UIButtonStyle> TestStyle() {
  auto style = std::make_shared<UIButtonStyle>();
  UIButtonStyleEntry entry;
  entry.sprite = "UI/button_green";
  entry.normalColor = kNormal;
  entry.disabledColor = kDisabled;
  entry.pressedColor = kPressed;
  entry.buttonHeight = 80;
  style->SetAllStyles({entry});
  return style;
}

class UIButtonTest : public uitest::UiFrameworkTest {
 protected:
  // A styled button at (100..300, 100..180) with a label and an icon, its entrance finished.
  UIButton* MakeButton(std::shared_ptr<const UIButtonStyle> style = TestStyle()) {
    engine::GameObject* o = testsupport::CreateRect("Button", {100, 100, 200, 80});
    o->AddComponent<engine::Image>();
    label_ = engine::GameObject::Create("Label", o)->AddComponent<engine::Text>();
    icon_ = engine::GameObject::Create("Icon", o)->AddComponent<engine::Image>();
    UIButton* button = o->AddComponent<UIButton>();
    // Has to be set before time advances, because Start runs during the Advance below and applies
    // the style it finds.
    button->style = std::move(style);
    // Stored in the fixture, since taps made after this function returns must still be counted.
    subscription_ = button->onButtonPress.Subscribe([this] { ++clicks_; });
    Advance(0.6);  // Start applies the style; the entrance is over
    button_ = button;
    return button;
  }

  // The centre of the button as laid out now (the style moves its pivot).
  Vec2 Inside() const { return button_->transform().WorldRect().Center(); }

  // Null until MakeButton has run, and Inside dereferences it, so the button has to be made first.
  UIButton* button_ = nullptr;
  engine::Text* label_ = nullptr;
  engine::Image* icon_ = nullptr;
  int clicks_ = 0;
  engine::Subscription subscription_;
};

// What the pointer does over a button, and how many clicks that gives.
struct PointerCase {
  const char* name;
  // Pairs of letters: d(own), m(ove) or u(p), then i(nside) or o(utside) the button.
  std::vector<std::string> steps;
  int clicks;
};
void PrintTo(const PointerCase& c, std::ostream* os) {
  *os << c.name;
}

class UIButtonPointerTest : public UIButtonTest,
                            public ::testing::WithParamInterface<PointerCase> {};

TEST_P(UIButtonPointerTest, ClicksOnlyForAReleaseInside) {
  MakeButton();
  for (const std::string& step : GetParam().steps) {
    // The second letter picks the place and the first the action. "mi", "di", "mo", "uo" presses
    // at the centre, slides to (900, 600) and releases there, which gives no click.
    const Vec2 at = step[1] == 'i' ? Inside() : kOutside;
    if (step[0] == 'd') Down(at);
    if (step[0] == 'm') MoveTo(at);
    if (step[0] == 'u') Up(at);
  }
  // Long enough for a pending click to arrive, and for an unwanted one to show up.
  Advance(1);
  EXPECT_EQ(clicks_, GetParam().clicks);
}

// Sliding off cancels nothing if the pointer is back inside at the release. A release inside
// counts only if the press began there too. Two taps with no time between them merge into one
// click, because the second release starts the wait again.
INSTANTIATE_TEST_SUITE_P(
    Pointer, UIButtonPointerTest,
    ::testing::Values(PointerCase{"Tap", {"mi", "di", "ui"}, 1},
                      PointerCase{"SlideOff", {"mi", "di", "mo", "uo"}, 0},
                      PointerCase{"SlideOffReleasedOverIt", {"mi", "di", "mo", "mi", "ui"}, 1},
                      PointerCase{"TwoQuickTaps", {"mi", "di", "ui", "di", "ui"}, 1},
                      PointerCase{"PressedOutsideReleasedInside", {"mo", "do", "mi", "ui"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIButtonTest, ClickArrivesADurationAfterTheLastRelease) {
  UIButton* button = MakeButton();
  std::vector<double> at;
  // Listens to a second event beside the one that MakeButton counts, and notes the engine time of
  // each call.
  auto sub = button->onButtonPressAction.Subscribe([&] { at.push_back(engine().time()); });
  MoveTo(Inside());
  Down(Inside());
  Up(Inside());
  // The second tap lands while the first click is still waiting, so the wait has to start over and
  // the two give one click.
  Advance(0.1);
  Down(Inside());
  Up(Inside());
  // Taken after the second release, the moment from which the duration is measured.
  const double release = engine().time();
  // Stops 0.02 s short of the expected click, so one timed from the first release, 0.1 s earlier,
  // would already have arrived.
  Advance(button->duration - 0.02);
  EXPECT_TRUE(at.empty()) << "the click comes only after the press animation";
  Advance(0.5);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_NEAR(at[0], release + button->duration, 0.02);
  EXPECT_EQ(clicks_, 1) << "the scene's listeners hear it too";
}

TEST_F(UIButtonTest, PressShrinksTintsAndSounds) {
  // The manager has to exist before the press, or there is nothing to play the tap.
  MakeSoundManager();
  UIButton* button = MakeButton();
  // A reference to the live scale, so each check below reads the value at that moment.
  auto& scale = button->transform().localScale;
  MoveTo(Inside());
  Down(Inside());
  Advance(0.1);
  EXPECT_LT(scale.x, 1.f);
  // Part of the way down the scale may not have passed its target; 0.001 allows for rounding.
  EXPECT_GT(scale.x, UIButton::SCALETO.x - 0.001f);
  EXPECT_NE(button->buttonSprite->color, kNormal) << "on its way to the pressed colour";
  Advance(0.1);
  // After 0.2 s in all the shrink is complete, and it holds while the pointer stays down.
  EXPECT_NEAR(scale.x, UIButton::SCALETO.x, 0.01f);
  Up(Inside());
  Advance(0.5);
  // Compared exactly: the animation has to end on the default scale and colour, not just near
  // them.
  EXPECT_EQ(scale, button->defaultScale());
  EXPECT_EQ(button->buttonSprite->color, kNormal);
  EXPECT_EQ(Heard(), std::vector<std::string>{"ButtonTap"});
}

TEST_F(UIButtonTest, DisabledButtonShowsItsLookAndIgnoresTaps) {
  MakeSoundManager();
  UIButton* button = MakeButton();
  button->ChangeButtonState(ButtonState::Disabled);
  EXPECT_EQ(button->state(), ButtonState::Disabled);
  // No time passes after the state change, so the disabled look has to apply at once. The picture
  // takes the disabled colour, while label and icon are faded through their alpha.
  EXPECT_EQ(button->buttonSprite->color, kDisabled);
  EXPECT_FLOAT_EQ(label_->color.a, 0.5f);
  EXPECT_FLOAT_EQ(icon_->color.a, 0.5f);

  MoveTo(Inside());
  Down(Inside());
  Advance(0.05);
  EXPECT_EQ(button->transform().localScale, button->defaultScale()) << "no press animation";
  EXPECT_EQ(button->buttonSprite->color, kDisabled);
  Up(Inside());
  Advance(1);
  EXPECT_EQ(clicks_, 0);
  EXPECT_TRUE(Heard().empty());

  button->ChangeButtonState(ButtonState::Enabled);
  EXPECT_EQ(button->buttonSprite->color, kNormal);
  EXPECT_FLOAT_EQ(label_->color.a, 1.f);
  // The pointer is still inside from the earlier move, so this tap needs no new one.
  Down(Inside());
  Up(Inside());
  Advance(1);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(UIButtonTest, DisablingWhileTheClickIsPendingDropsIt) {
  UIButton* button = MakeButton();
  MoveTo(Inside());
  Down(Inside());
  Up(Inside());
  // No time has passed since the release, so the click is still waiting when the button is
  // disabled.
  button->ChangeButtonState(ButtonState::Disabled);
  Advance(1);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(UIButtonTest, IconMarkedAsNonButtonChildKeepsItsAlpha) {
  UIButton* button = MakeButton();
  // Tagged before the state change, because that is when the children are faded. The untagged
  // label shows that fading still works.
  icon_->gameObject()->SetTag(std::string(bluff::Game::NonButtonChildTag));
  button->ChangeButtonState(ButtonState::Disabled);
  EXPECT_FLOAT_EQ(icon_->color.a, 1.f);
  EXPECT_FLOAT_EQ(label_->color.a, 0.5f);
}

TEST_F(UIButtonTest, StyleSetsPictureHeightAndPivot) {
  auto style = TestStyle();
  // Unlike the 80 that the rectangle already has, 96 can only come from the style.
  style->styles[0].buttonHeight = 96;
  style->styles[0].verticalPivot = 0.25f;
  UIButton* button = MakeButton(style);
  EXPECT_EQ(button->buttonSprite->sprite, "UI/button_green");
  EXPECT_FLOAT_EQ(button->transform().sizeDelta.y, 96);
  EXPECT_FLOAT_EQ(button->transform().sizeDelta.x, 200) << "the width is kept";
  EXPECT_FLOAT_EQ(button->transform().pivot.y, 0.25f);
  EXPECT_EQ(button->buttonPressedColor(), kPressed);
}

TEST_F(UIButtonTest, StyleSizesTheButtonInALayout) {
  // The row is 180 by 40. The preferred width comes from the rectangle, while the preferred height
  // is the style's 80 and not the 40 it started with.
  engine::GameObject* o = testsupport::CreateRect("Row", {0, 0, 180, 40});
  auto* layout = o->AddComponent<engine::LayoutElement>();
  o->AddComponent<engine::Image>();
  auto* button = o->AddComponent<UIButton>();
  button->style = TestStyle();
  Frame();
  EXPECT_FLOAT_EQ(layout->preferredWidth, 180);
  EXPECT_FLOAT_EQ(layout->preferredHeight, 80);
}

TEST_F(UIButtonTest, UnstyledButtonStillClicksButMakesNoSound) {
  // With a manager present, the silence below must come from the missing style.
  MakeSoundManager();
  UIButton* button = MakeButton(nullptr);
  EXPECT_TRUE(button->buttonSprite->sprite.empty());
  MoveTo(Inside());
  Down(Inside());
  Up(Inside());
  Advance(1);
  EXPECT_EQ(clicks_, 1);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(UIButtonTest, EntranceUnfoldsTheButtonOnEveryEnable) {
  UIButton* button = MakeButton();
  auto& scale = button->transform().localScale;
  button->gameObject()->SetActive(false);
  button->gameObject()->SetActive(true);
  // Enabling flattens the button at once, before any frame has run.
  EXPECT_EQ(scale, (engine::Vec3{1, 0, 1}));
  Advance(UIButton::kEntranceDelay - 0.02);
  EXPECT_EQ(scale.y, 0.f) << "it waits before unfolding";
  // This ends 0.08 s after the delay (0.1 less the 0.02 held back), when the button is partly
  // unfolded.
  Advance(0.1);
  EXPECT_GT(scale.y, 0.f);
  EXPECT_LT(scale.y, 1.f);
  Advance(UIButton::kEntranceMaxTime);
  EXPECT_EQ(scale, (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(button->state(), ButtonState::Enabled);
}

TEST_F(UIButtonTest, StateSurvivesDisablingTheObject) {
  UIButton* button = MakeButton();
  button->ChangeButtonState(ButtonState::Disabled);
  button->gameObject()->SetActive(false);
  button->gameObject()->SetActive(true);
  // Lets the replayed entrance finish, so the check also covers its end, which must not bring back
  // the enabled look.
  Advance(0.6);
  EXPECT_EQ(button->state(), ButtonState::Disabled);
  EXPECT_EQ(button->buttonSprite->color, kDisabled);
}

}  // namespace
