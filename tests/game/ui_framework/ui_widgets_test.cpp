/*
 * Tests the widgets that move or react on their own: the channel animator, the parser for snapshot
 * vectors, the vector clip player with its game over panel, and the invisible tap area. Objects
 * are mostly built inactive, given their fields and then enabled, because enabling is what starts
 * them. The tests then step the clock and compare positions, sequences or clicks at chosen
 * moments. The flash tests also install a clip library that reads its clips from the game's
 * resources.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/vector_animation.h"
#include "game/ui/audio_clip_loader.h"
#include "game/ui/ui_animator.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_flash_animation.h"
#include "game/ui/ui_game_over_panel.h"
#include "game/ui/ui_layout.h"
#include "game/ui/ui_transparent_button.h"
#include "ui_framework_fixture.h"

namespace {

using engine::Vec2;
using MarloUiFramework::UIAnimator;

class UIAnimatorTest : public uitest::UiFrameworkTest {};

TEST_F(UIAnimatorTest, ChannelsRunSideBySideAndResetWhenDisabled) {
  engine::GameObject* o = engine::GameObject::Create("Banner");
  o->SetActive(false);
  o->AddComponent<engine::Image>();
  auto* animator = o->AddComponent<UIAnimator>();
  animator->translate = true;
  animator->translateFrom = {0, -200};
  animator->translateTo = {0, 0};
  animator->translateTime = 1;
  animator->scale = true;
  animator->scaleFrom = {0, 0};
  animator->scaleTo = {1, 1};
  animator->scaleTime = 0.5f;
  animator->scaleDelay = 0.25f;
  o->SetActive(true);
  auto& rect = o->transform();
  // Checked before any time passes: enabling alone puts every channel at its start value, so the
  // object is not seen at its resting place first.
  EXPECT_EQ(rect.anchoredPosition(), (Vec2{0, -200}));
  EXPECT_EQ(rect.localScale, (engine::Vec3{0, 0, 1}));

  // The clock stands at 0.2 s, short of the 0.25 s scale delay. The next step makes it 0.8 s, past
  // the scale's end at 0.25 + 0.5 = 0.75 s but before the 1 s translate is done, and the last one
  // reaches 1.1 s.
  Advance(0.2);
  EXPECT_GT(rect.anchoredPosition().y, -200.f) << "translate runs at once";
  EXPECT_EQ(rect.localScale.x, 0.f) << "scale waits for its delay";
  Advance(0.6);
  EXPECT_EQ(rect.localScale, (engine::Vec3{1, 1, 1})) << "scale ends at 0.75 s";
  EXPECT_LT(rect.anchoredPosition().y, 0.f) << "translate still running";
  Advance(0.3);
  EXPECT_EQ(rect.anchoredPosition(), (Vec2{0, 0}));

  // Disabling puts the start values back even after both channels have finished, so the next
  // enable plays from the beginning.
  o->SetActive(false);
  EXPECT_EQ(rect.anchoredPosition(), (Vec2{0, -200}));
  EXPECT_EQ(rect.localScale, (engine::Vec3{0, 0, 1}));
}

TEST_F(UIAnimatorTest, DisabledMidWayBothChannelsGoBack) {
  engine::GameObject* o = engine::GameObject::Create("Badge");
  o->SetActive(false);
  auto* image = o->AddComponent<engine::Image>();
  auto* animator = o->AddComponent<UIAnimator>();
  animator->rotate = true;
  animator->rotateZFrom = 0;
  animator->rotateZTo = 90;
  animator->color = true;
  animator->colorFrom = engine::Color::White().WithAlpha(0);
  animator->colorTo = engine::Color::White();
  animator->colorTweenTime = 2;
  o->SetActive(true);
  // A quarter of the 2 s color change. The asserts below make sure both channels have really left
  // their start values, or the reset check would prove nothing.
  Advance(0.5);
  ASSERT_GT(o->transform().localRotationZ, 0.f);
  ASSERT_GT(image->color.a, 0.f);
  o->SetActive(false);
  EXPECT_EQ(o->transform().localRotationZ, 0.f);
  EXPECT_EQ(image->color.a, 0.f);
  // Time enough for both channels to have finished had they kept running, so a tween left alive
  // after the disable would show here.
  Advance(2);
  EXPECT_EQ(o->transform().localRotationZ, 0.f) << "nothing moves it once disabled";
}

TEST_F(UIAnimatorTest, TranslateToTheCapturedRestingPosition) {
  engine::GameObject* o = engine::GameObject::Create("Panel");
  o->SetActive(false);
  // This position has to be set before the object is enabled, since the animator takes its target
  // from where the object rests and only then moves it to translateFrom. Reading it later would
  // capture {120, -600} as the target.
  o->transform().SetAnchoredPosition({120, 40});
  auto* animator = o->AddComponent<UIAnimator>();
  animator->translate = true;
  animator->translateToCurrentPostion = true;
  animator->translateFrom = {120, -600};
  o->SetActive(true);
  Advance(1.1);
  EXPECT_EQ(animator->translateToCurPos, (std::optional<Vec2>{{120, 40}}));
  EXPECT_EQ(o->transform().anchoredPosition(), (Vec2{120, 40}));
}

struct SnapshotCase {
  const char* text;
  // No value means the text is refused, which differs from an empty list: an empty text is valid
  // and holds no numbers.
  std::optional<std::vector<float>> values;
};
void PrintTo(const SnapshotCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class SnapshotParseTest : public ::testing::TestWithParam<SnapshotCase> {};

TEST_P(SnapshotParseTest, ReadsInvariantVectors) {
  EXPECT_EQ(MarloUiFramework::ParseSnapShotVector(GetParam().text), GetParam().values)
      << GetParam().text;
}

// The comma separates numbers and is not a decimal mark, so "4,5" is two values. Brackets are
// optional but must be closed, and an empty place between commas is an error and not a zero.
INSTANTIATE_TEST_SUITE_P(
    Snapshots, SnapshotParseTest,
    ::testing::Values(SnapshotCase{"", std::vector<float>{}},
                      SnapshotCase{"(1.5, -2, 3)", std::vector<float>{1.5f, -2, 3}},
                      SnapshotCase{"4,5", std::vector<float>{4, 5}},
                      SnapshotCase{"1,5; 2", std::nullopt}, SnapshotCase{"(1, 2", std::nullopt},
                      SnapshotCase{"1,,2", std::nullopt}, SnapshotCase{"abc", std::nullopt}));

TEST(SnapshotVectorTest, SizesMustMatch) {
  EXPECT_EQ(MarloUiFramework::ParseSnapShotVec3("(1, 2, 3)"), (engine::Vec3{1, 2, 3}));
  // An empty text gives the zero vector, whereas two numbers for a three-part vector are refused
  // and not padded with a zero.
  EXPECT_EQ(MarloUiFramework::ParseSnapShotVec3(""), engine::Vec3{});
  EXPECT_FALSE(MarloUiFramework::ParseSnapShotVec3("1, 2"));
  EXPECT_EQ(MarloUiFramework::ParseSnapShotVec2("1, 2"), (Vec2{1, 2}));
}

class UIFlashAnimationTest : public uitest::UiFrameworkTest {
 protected:
  UIFlashAnimationTest()
      : library_([](const std::string& path) -> std::optional<std::string> {
          // The loader adds the extension itself, so clips are named without it: "Animations/win"
          // is read from "Animations/win.json". Without game resources it reports the clip as not
          // found.
          const engine::Resources* resources = bluff::GameResources();
          return resources ? resources->LoadText(path + ".json") : std::nullopt;
        }),
        library_scope_(&library_) {}
  // Must stay above the scope, which takes its address and has to be destroyed first.
  engine::VectorClipLibrary library_;
  engine::ScopedVectorClipLibrary library_scope_;
};

TEST_F(UIFlashAnimationTest, StyleGivesTheClipAndTheSequence) {
  auto style = std::make_shared<MarloUiFramework::UIFlashStyle>();
  style->styles[0].clip = "Animations/win";
  engine::GameObject* o = engine::GameObject::Create("Win");
  auto* player = o->AddComponent<engine::VectorAnimation>();
  auto* flash = o->AddComponent<MarloUiFramework::UIFlashAnimation>();
  flash->style = style;
  flash->animationKey = "win_once";
  Frame();
  EXPECT_EQ(player->clip, "Animations/win");
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->sequence(), "win_once");
  EXPECT_TRUE(flash->PlaySequence("win_after_once_loop", true));
  EXPECT_TRUE(player->isLooping());
  // A sequence the clip does not have is reported through the return value, so a caller can tell
  // that nothing was started.
  EXPECT_FALSE(flash->PlaySequence("no_such_marker", false));
}

// The result animation: each result shows its own screen, plays its first sequence once and then
// loops the second.
TEST_F(UIFlashAnimationTest, GameOverPanelPlaysTheResultOnceThenLoops) {
  struct Case {
    bool won;
    const char* first;
    const char* loop;
  };
  for (const Case& c :
       {Case{true, "win_once", "win_after_once_loop"}, Case{false, "lost_once", "lost_loop"}}) {
    engine::GameObject* root = engine::GameObject::Create("GameOver");
    // The panel needs its players and screens assigned before it is enabled, because enabling
    // hides both result screens, as the checks after SetActive show.
    root->SetActive(false);
    auto* panel = root->AddComponent<bluff::UIGameOverPanel>();
    auto screen = [&](const char* name, const char* clip) {
      engine::GameObject* o = engine::GameObject::Create(name, root);
      auto* player = o->AddComponent<engine::VectorAnimation>();
      player->clip = clip;
      return player;
    };
    panel->winAnimation = screen("Win", "Animations/win");
    panel->loseAnimation = screen("Lose", "Animations/loss");
    panel->winAnimationScreen = panel->winAnimation->gameObject();
    panel->looseAnimationScreen = panel->loseAnimation->gameObject();
    root->SetActive(true);
    EXPECT_FALSE(panel->winAnimationScreen->activeSelf());
    EXPECT_FALSE(panel->looseAnimationScreen->activeSelf());

    // Init picks one side by the result. The other screen must stay hidden, and the first sequence
    // must not loop, since its end is what leads on to the looping one.
    panel->Init(c.won);
    engine::VectorAnimation* shown = c.won ? panel->winAnimation : panel->loseAnimation;
    EXPECT_TRUE(shown->gameObject()->activeSelf()) << c.first;
    EXPECT_FALSE((c.won ? panel->loseAnimation : panel->winAnimation)->gameObject()->activeSelf());
    EXPECT_EQ(shown->sequence(), c.first);
    EXPECT_FALSE(shown->isLooping());
    Advance(6);  // longer than either first sequence
    EXPECT_EQ(shown->sequence(), c.loop);
    EXPECT_TRUE(shown->isLooping());
    EXPECT_TRUE(shown->isPlaying());
    // Each case builds its own panel, so the old one is destroyed, with a frame to complete that,
    // before the next result is tried.
    engine::GameObject::Destroy(root);
    Frame();
  }
}

class UITransparentButtonTest : public uitest::UiFrameworkTest {};

TEST_F(UITransparentButtonTest, InvisibleAreaTakesTaps) {
  engine::GameObject* o = testsupport::CreateRect("HitArea", {0, 0, 400, 300});
  o->SetActive(false);
  auto* area = o->AddComponent<MarloUiFramework::UITransparentButton>();
  auto* button = o->AddComponent<MarloUiFramework::UIButton>();
  button->playEntrance = false;  // a full-screen area must not unfold
  o->SetActive(true);
  int clicks = 0;
  auto sub = button->onButtonPress.Subscribe([&] { ++clicks; });
  Frame();
  // Zero alpha makes the area invisible, yet the raycast at its middle, (200, 150) in a 400 by 300
  // rectangle, must still find it.
  EXPECT_EQ(area->color.a, 0.f);
  EXPECT_EQ(events().Raycast({200, 150}), o);
  MoveTo({200, 150});
  TapAt({200, 150});
  // The click is counted after half a second and must be exactly one, so a press reported twice
  // would fail as well as a lost one.
  Advance(0.5);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
