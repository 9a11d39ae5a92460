/*
 * Drives buttons through a simulated pointer and checks which of them hears what, and in what
 * order. Tests build a small tree of rectangles, feed pointer input at canvas positions and then
 * read one shared list of "name.event" strings or a click count taken from it. Input given with
 * the Queue calls or Tap waits for Frame(), while the checks after TapAt, Down, Up and MoveTo
 * follow directly. Parameterised suites cover press paths, ways to block a button and overlays
 * above it; the single tests cover stacking, masks, hover, destruction, touch and rotation.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "support/ui_helpers.h"

using engine::Button;
using engine::CanvasGroup;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using engine::Vec2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::CreateRect;

namespace {

// Records every event of one button as "<name>.<event>".
class ButtonLog {
 public:
  // The log is held by reference and must outlive this object, while the name is copied into each
  // handler. The event text stays a bare pointer, which is fine for the string literals passed
  // here.
  ButtonLog(std::vector<std::string>& log, Button* button, std::string name) {
    auto note = [&log, name](const char* what) {
      return [&log, name, what] { log.push_back(name + "." + what); };
    };
    subs_.push_back(button->onPointerDown.Subscribe(note("down")));
    subs_.push_back(button->onPointerUp.Subscribe(note("up")));
    subs_.push_back(button->onPointerEnter.Subscribe(note("enter")));
    subs_.push_back(button->onPointerExit.Subscribe(note("exit")));
    subs_.push_back(button->onClick.Subscribe(note("click")));
  }

 private:
  std::vector<engine::Subscription> subs_;
};

// All buttons of a test write to the same log, so ElementsAre checks the order across buttons as
// well as within one, and fails on any extra event.
class ButtonTest : public testsupport::UiTest {
 protected:
  // A button with an image on the canvas at `rect`.
  Button* MakeButton(const char* name, Rect rect, GameObject* parent = nullptr) {
    GameObject* o = CreateRect(name, rect, parent);
    // The image is what the ray-cast hits. Without an enabled graphic a tap goes through to
    // whatever lies below, as the overlay cases show.
    o->AddComponent<Image>();
    Button* b = o->AddComponent<Button>();
    // The name prefixes every log entry, so Clicks() can tell buttons apart only if their names
    // differ within a test.
    logs_.push_back(std::make_unique<ButtonLog>(log, b, name));
    return b;
  }
  int Clicks(const std::string& name) const {
    return static_cast<int>(std::count(log.begin(), log.end(), name + ".click"));
  }

  // Declared before logs_ so that it is destroyed after it: the handlers held there write into
  // this vector.
  std::vector<std::string> log;

 private:
  std::vector<std::unique_ptr<ButtonLog>> logs_;
};

struct PressCase {
  const char* what;
  std::vector<Vec2> path;  // down at the first point, moves through the middle ones, up at the last
  int clicks;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PressCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.what;
}

class ClickPathTest : public ButtonTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ClickPathTest, ClicksOnlyWhenReleasedOverTheButtonItWasPressedOn) {
  MakeButton("ok", {100, 100, 200, 80});
  const auto& path = GetParam().path;
  events().QueuePointerDown(path.front());
  // Writing i + 1 < size() rather than i < size() - 1 avoids unsigned wrap-around on an empty
  // path. A two-point path queues no move at all.
  for (size_t i = 1; i + 1 < path.size(); ++i) events().QueuePointerMove(path[i]);
  events().QueuePointerUp(path.back());
  // The whole path is handled in this one frame, so down, moves and up must be processed in queue
  // order and not merged into a final state.
  Frame();
  EXPECT_EQ(Clicks("ok"), GetParam().clicks) << GetParam().what;
}

// The button spans x 100..300 and y 100..180. The corner (300, 180) therefore still counts as
// inside, while (99, 120) is one unit too far left. Leaving in the middle of a press does not
// cancel it; only the place of the release matters.
INSTANTIATE_TEST_SUITE_P(
    Paths, ClickPathTest,
    ::testing::Values(PressCase{"down and up inside", {{150, 140}, {150, 140}}, 1},
                      PressCase{"up on the edge", {{150, 140}, {300, 180}}, 1},
                      PressCase{"up outside", {{150, 140}, {400, 140}}, 0},
                      PressCase{"down outside, up inside", {{400, 140}, {150, 140}}, 0},
                      PressCase{"out and back in", {{150, 140}, {500, 500}, {250, 120}}, 1},
                      PressCase{"moved out, up outside", {{150, 140}, {250, 120}, {99, 120}}, 0}));

// The enter comes first because the tap is also the pointer's first arrival over the button. There
// is no exit, since this pointer stays where it tapped.
TEST_F(ButtonTest, PressAndReleaseFireDownUpThenClick) {
  MakeButton("ok", {100, 100, 200, 80});
  TapAt({150, 140});
  EXPECT_THAT(log, ElementsAre("ok.enter", "ok.down", "ok.up", "ok.click"));
}

// The exit is reported before the up: the release position moves the hover first, and then the
// press ends.
TEST_F(ButtonTest, ReleaseOutsideStillEndsThePressWithoutClick) {
  MakeButton("ok", {100, 100, 200, 80});
  Down({150, 140});
  Up({600, 600});
  EXPECT_THAT(log, ElementsAre("ok.enter", "ok.down", "ok.exit", "ok.up"));
}

struct BlockCase {
  const char* what;
  // A plain function pointer is enough because the lambdas in the table capture nothing; they
  // reach the panel through the button's parent.
  void (*block)(Button* button);
};
void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << c.what;
}

class BlockedButtonTest : public ButtonTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockedButtonTest, GetsNoEventsAndNeverClicks) {
  // The panel has no graphic and takes no taps itself. It is there so that the parent and group
  // cases have something above the button to switch off.
  GameObject* panel = CreateRect("panel", {0, 0, 1280, 720});
  Button* button = MakeButton("ok", {100, 100, 200, 80}, panel);
  GetParam().block(button);
  // Hovering first shows that enter is withheld too, not just the press and the click.
  MoveTo({150, 140});
  TapAt({150, 140});
  EXPECT_THAT(log, IsEmpty()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockedButtonTest,
    ::testing::Values(
        BlockCase{"not interactable", [](Button* b) { b->interactable = false; }},
        BlockCase{"behaviour disabled", [](Button* b) { b->SetEnabled(false); }},
        BlockCase{"object inactive", [](Button* b) { b->gameObject()->SetActive(false); }},
        BlockCase{"parent inactive",
                  [](Button* b) { b->gameObject()->parent()->SetActive(false); }},
        BlockCase{"group above not interactable",
                  [](Button* b) {
                    b->gameObject()->parent()->AddComponent<CanvasGroup>()->interactable = false;
                  }},
        BlockCase{"group on the button not interactable", [](Button* b) {
                    b->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
                  }}));

// The child is still the object hit at (150, 140), and the search for a receiver ends there even
// though it refuses the event. The full-canvas parent button behind it must not react.
TEST_F(ButtonTest, ANonInteractableButtonAbsorbsTheTapInsteadOfPassingItToItsParent) {
  Button* parent = MakeButton("parent", {0, 0, 1280, 720});
  Button* child = MakeButton("child", {100, 100, 200, 80}, parent->gameObject());
  child->interactable = false;
  TapAt({150, 140});
  EXPECT_EQ(Clicks("parent"), 0);
  EXPECT_EQ(Clicks("child"), 0);
}

TEST_F(ButtonTest, AGroupThatIgnoresItsParentsRestoresInteraction) {
  GameObject* panel = CreateRect("panel", {0, 0, 1280, 720});
  panel->AddComponent<CanvasGroup>()->interactable = false;
  Button* button = MakeButton("ok", {100, 100, 200, 80}, panel);
  auto* own = button->gameObject()->AddComponent<CanvasGroup>();
  // The button's own group cuts off the panel's veto. Clearing the flag again at the end brings
  // the veto back at once, without a frame in between.
  own->ignoreParentGroups = true;
  EXPECT_TRUE(button->IsInteractable());
  TapAt({150, 140});
  EXPECT_EQ(Clicks("ok"), 1);
  own->ignoreParentGroups = false;
  EXPECT_FALSE(button->IsInteractable());
}

// The press began while the button was interactable, so its end is still delivered and the pressed
// state is cleared. The click is judged at release time, when the button is already locked.
TEST_F(ButtonTest, APressTakenBeforeTheButtonLockedStillGetsItsPointerUpButNoClick) {
  Button* button = MakeButton("ok", {100, 100, 200, 80});
  Down({150, 140});
  button->interactable = false;
  Up({150, 140});
  EXPECT_THAT(log, ElementsAre("ok.enter", "ok.down", "ok.up"));
  EXPECT_FALSE(button->isPointerDown());
}

TEST_F(ButtonTest, TheTopmostSiblingTakesTheTap) {
  GameObject* root = CreateRect("root", {0, 0, 1280, 720});
  MakeButton("below", {100, 100, 200, 80}, root);
  Button* above = MakeButton("above", {150, 100, 200, 80}, root);
  // The two buttons overlap at x 150..300, so x = 200 lies in both and sibling order alone
  // decides.
  TapAt({200, 140});
  EXPECT_EQ(Clicks("above"), 1);
  EXPECT_EQ(Clicks("below"), 0);
  // First sibling means drawn first, hence underneath. The next tap goes to "below", and the count
  // of "above" stays at 1.
  above->transform().SetAsFirstSibling();
  TapAt({200, 140});
  EXPECT_EQ(Clicks("below"), 1);
  EXPECT_EQ(Clicks("above"), 1);
}

TEST_F(ButtonTest, AChildDrawnOverItsParentCoversIt) {
  Button* parent = MakeButton("parent", {0, 0, 600, 400});
  MakeButton("child", {100, 100, 100, 100}, parent->gameObject());
  // (150, 150) is inside the child's 100..200 square, while (400, 300) is on the parent only. Each
  // button gets exactly one of the two taps.
  TapAt({150, 150});
  TapAt({400, 300});
  EXPECT_EQ(Clicks("child"), 1);
  EXPECT_EQ(Clicks("parent"), 1);
}

TEST_F(ButtonTest, TappingAGraphicInsideTheButtonClicksTheButton) {
  Button* button = MakeButton("ok", {100, 100, 200, 80});
  // The label sits at canvas x 110..160, y 110..130, so the tap at (120, 120) lands on its image.
  // That image handles no pointer events, and the tap goes up to the button that contains it.
  CreateRect("label", {10, 10, 50, 20}, button->gameObject())->AddComponent<Image>();
  TapAt({120, 120});
  EXPECT_EQ(Clicks("ok"), 1);
}

struct OverlayCase {
  const char* what;
  void (*configure)(GameObject* overlay);
  int clicks_below;
};
void PrintTo(const OverlayCase& c, std::ostream* os) {
  *os << c.what;
}

class OverlayTest : public ButtonTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(OverlayTest, DecidesWhetherTapsReachTheButtonBelow) {
  MakeButton("ok", {100, 100, 200, 80});
  // Created after the button and therefore drawn above it. It has no handler, so a blocked tap
  // simply disappears.
  GameObject* overlay = CreateRect("overlay", {0, 0, 1280, 720});
  overlay->AddComponent<Image>();
  GetParam().configure(overlay);
  TapAt({150, 140});
  EXPECT_EQ(Clicks("ok"), GetParam().clicks_below) << GetParam().what;
}

// Being invisible is not the same as letting taps through: zero colour alpha and zero group alpha
// both still block. The tap passes when the graphic is off as a ray-cast target, disabled or
// inactive, or when its group stops blocking ray-casts.
INSTANTIATE_TEST_SUITE_P(
    Overlays, OverlayTest,
    ::testing::Values(
        OverlayCase{"opaque overlay blocks", [](GameObject*) {}, 0},
        OverlayCase{"invisible overlay still blocks",
                    [](GameObject* o) { o->GetComponent<Image>()->color.a = 0; }, 0},
        OverlayCase{"raycastTarget off",
                    [](GameObject* o) { o->GetComponent<Image>()->raycastTarget = false; }, 1},
        OverlayCase{"graphic disabled",
                    [](GameObject* o) { o->GetComponent<Image>()->SetEnabled(false); }, 1},
        OverlayCase{"overlay inactive", [](GameObject* o) { o->SetActive(false); }, 1},
        OverlayCase{"group does not block raycasts",
                    [](GameObject* o) { o->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
                    1},
        OverlayCase{"group only fades",
                    [](GameObject* o) { o->AddComponent<CanvasGroup>()->alpha = 0; }, 0}));

// The ray-cast walks the tree topmost first and stops at the first hit; wherever the pointer is,
// that must be the topmost of every hit in drawing order.
TEST_F(ButtonTest, RaycastFindsTheTopmostOfAllHitsEverywhere) {
  GameObject* viewport = CreateRect("viewport", {100, 100, 400, 300});
  viewport->AddComponent<Image>();
  viewport->AddComponent<engine::Mask>();
  // Spans canvas x 50..350, but the viewport starts at x = 100, so the leftmost 50 units are
  // masked away.
  Button* inside = MakeButton("inside", {-50, 50, 300, 200}, viewport);  // partly clipped
  MakeButton("nested", {20, 20, 100, 100}, inside->gameObject());
  MakeButton("hidden", {0, 0, 400, 300}, viewport)->gameObject()->SetActive(false);
  CreateRect("see-through", {50, 50, 200, 200}, viewport)->AddComponent<Image>()->raycastTarget =
      false;
  MakeButton("sibling", {300, 150, 300, 300});
  // Its button stays enabled while its image does not, so it must appear in neither result.
  Button* disabled = MakeButton("disabled", {250, 250, 200, 200});
  disabled->gameObject()->GetComponent<Image>()->SetEnabled(false);
  MakeButton("on top", {450, 350, 120, 120});
  int hits = 0;
  for (float x = 0; x <= 700; x += 10)
    for (float y = 0; y <= 600; y += 10) {
      const auto all = events().RaycastAll({x, y});
      GameObject* top = events().Raycast({x, y});
      // RaycastAll() serves as the reference for the early-stopping Raycast(), including the case
      // of no hit, where a null object is expected.
      ASSERT_EQ(top, all.empty() ? nullptr : all.front()->gameObject()) << x << "," << y;
      hits += top ? 1 : 0;
    }
  // Guards against an empty success: if both calls found nothing anywhere, each comparison above
  // would still pass.
  EXPECT_GT(hits, 100);  // the grid crosses every object
}

TEST_F(ButtonTest, APointClippedAwayByAMaskMisses) {
  GameObject* viewport = CreateRect("viewport", {100, 100, 200, 200});
  // Keeps the viewport itself from taking taps. The mask goes on clipping its children all the
  // same.
  viewport->AddComponent<Image>()->raycastTarget = false;
  viewport->AddComponent<engine::Mask>();
  MakeButton("row", {0, 150, 200, 100}, viewport);  // canvas y 250..350; visible to 300
  TapAt({150, 320});
  EXPECT_EQ(Clicks("row"), 0);
  TapAt({150, 280});
  EXPECT_EQ(Clicks("row"), 1);
  // With the mask disabled, the same point that missed at y = 320 now reaches the row, which shows
  // that the mask caused the first miss.
  viewport->GetComponent<engine::Mask>()->SetEnabled(false);
  TapAt({150, 320});
  EXPECT_EQ(Clicks("row"), 2);
}

// Hover belongs to the button together with its children. Moving from the button to its icon gives
// neither an exit nor a second enter.
TEST_F(ButtonTest, EnterAndExitFollowThePointerAcrossButtonsAndTheirChildren) {
  Button* a = MakeButton("a", {100, 100, 200, 80});
  CreateRect("icon", {10, 10, 40, 40}, a->gameObject())->AddComponent<Image>();
  MakeButton("b", {400, 100, 200, 80});
  MoveTo({150, 140});  // onto a
  MoveTo({120, 120});  // onto a's icon: still inside a
  MoveTo({450, 140});  // onto b
  MoveTo({900, 600});  // onto nothing
  EXPECT_THAT(log, ElementsAre("a.enter", "a.exit", "b.enter", "b.exit"));
  EXPECT_FALSE(a->isPointerInside());
}

TEST_F(ButtonTest, ADestroyedButtonGetsNothingFurther) {
  Button* button = MakeButton("ok", {100, 100, 200, 80});
  Down({150, 140});
  GameObject::Destroy(button->gameObject());
  // The frame lets the destruction happen between press and release. Neither up nor exit is
  // reported afterwards, and the log's subscriptions outlive the button they came from.
  Frame();
  Up({150, 140});
  EXPECT_THAT(log, ElementsAre("ok.enter", "ok.down"));
}

TEST_F(ButtonTest, LaterScenesDrawAndTakeTapsOverEarlierOnes) {
  // Registering comes before "game" is created, yet "hud" ends up on top: what counts is that its
  // scene is loaded later.
  engine().RegisterScene("Hud", [this] { MakeButton("hud", {100, 100, 200, 80}); });
  MakeButton("game", {100, 100, 200, 80});
  engine().LoadSceneNow("Hud", engine::LoadSceneMode::Additive);
  TapAt({150, 140});
  EXPECT_EQ(Clicks("hud"), 1);
  EXPECT_EQ(Clicks("game"), 0);
}

// Any behaviour can take pointer events by implementing the handler interfaces.
class Tracker : public engine::Behaviour, public engine::PointerHandler {
 public:
  std::vector<std::string> seen;
  void OnPointerDown(const engine::PointerEventData& d) override {
    // The position is cut to a whole number so that the entry is exact text, such as "down@130".
    seen.push_back("down@" + std::to_string(static_cast<int>(d.position.x)));
  }
  void OnPointerClick(const engine::PointerEventData&) override { seen.push_back("click"); }
};

TEST_F(ButtonTest, APlainBehaviourReceivesPointerEventsThroughTheHandlerInterface) {
  GameObject* card = CreateRect("card", {100, 100, 80, 120});
  card->AddComponent<Image>();
  auto* tracker = card->AddComponent<Tracker>();
  TapAt({130, 150});
  EXPECT_THAT(tracker->seen, ElementsAre("down@130", "click"));
}

TEST_F(ButtonTest, RaycastAllListsTargetsTopmostFirstAndTapQueuesAtTheCentre) {
  Button* below = MakeButton("below", {100, 100, 200, 80});
  Button* above = MakeButton("above", {150, 100, 200, 80});
  auto hits = events().RaycastAll({200, 140});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0]->gameObject(), above->gameObject());
  EXPECT_EQ(hits[1]->gameObject(), below->gameObject());
  // Returns true because a tap was queued, not because the object will receive it. The tap goes
  // through the normal ray-cast and lands on "above". For an inactive object nothing can be tapped
  // and the result is false.
  EXPECT_TRUE(events().Tap(below->gameObject()));  // centre 200,140: covered by "above"
  Frame();
  EXPECT_EQ(Clicks("above"), 1);
  below->gameObject()->SetActive(false);
  EXPECT_FALSE(events().Tap(below->gameObject()));
}

}  // namespace

namespace {

// The handler destroys the object whose event is still being raised, so the code after the
// callback must not touch the button. The later move and tap would expose a stale hover or press
// target.
TEST_F(ButtonTest, AClickHandlerMayDestroyTheButtonAtOnce) {
  GameObject* panel = CreateRect("panel", {0, 0, 1280, 720});
  Button* button = MakeButton("ok", {100, 100, 200, 80}, panel);
  auto sub =
      button->onClick.Subscribe([button] { GameObject::DestroyImmediate(button->gameObject()); });
  TapAt({150, 140});
  MoveTo({600, 600});
  TapAt({150, 140});
  EXPECT_EQ(Clicks("ok"), 1);
  EXPECT_EQ(panel->childCount(), 0u);
}

}  // namespace

namespace {

// A finger that lifts is no longer anywhere, so the hover ends with an exit after the click. A
// TapAt tap leaves the button hovered.
TEST_F(ButtonTest, ATouchTapEndsItsHoverWhenTheFingerLifts) {
  Button* button = MakeButton("ok", {100, 100, 200, 80});
  events().QueueTap({150, 140}, 1);
  Frame();
  EXPECT_THAT(log, ElementsAre("ok.enter", "ok.down", "ok.up", "ok.click", "ok.exit"));
  EXPECT_FALSE(button->isPointerInside());
}

// Press state is kept per pointer id. Finger 1 releasing outside costs "a" its click but leaves
// the press of finger 2 on "b" alone.
TEST_F(ButtonTest, TwoFingersPressTwoButtonsIndependently) {
  MakeButton("a", {100, 100, 200, 80});
  MakeButton("b", {400, 100, 200, 80});
  events().QueuePointerDown({150, 140}, 1);
  events().QueuePointerDown({450, 140}, 2);
  events().QueuePointerUp({900, 600}, 1);  // a's finger slides off
  events().QueuePointerUp({450, 140}, 2);
  Frame();
  EXPECT_EQ(Clicks("a"), 0);
  EXPECT_EQ(Clicks("b"), 1);
}

}  // namespace

namespace {

// Hover is worked out again each frame, even when the pointer has not moved. Hiding the button
// resets its inside state without an exit event, which is why the log holds two enters in a row.
TEST_F(ButtonTest, AButtonAppearingUnderARestingMouseIsEnteredAgainEachTimeItReturns) {
  MoveTo({150, 140});
  Button* button = MakeButton("popup", {100, 100, 200, 80});
  Frame();
  button->gameObject()->SetActive(false);
  Frame();
  button->gameObject()->SetActive(true);
  Frame();
  EXPECT_THAT(log, ElementsAre("popup.enter", "popup.enter"));
  EXPECT_TRUE(button->isPointerInside());
}

}  // namespace

namespace {

TEST_F(ButtonTest, RotatedButtonsAreHitWhereTheyAreDrawn) {
  // A 200 x 20 bar centred on (400, 300), stood upright.
  Button* bar = MakeButton("bar", {300, 290, 200, 20});
  // The position names the point where the pivot goes, so with a central pivot the bar turns about
  // (400, 300). It then covers x 390..410 and y 200..400.
  bar->transform().pivot = {0.5f, 0.5f};
  bar->transform().SetAnchoredPosition({400, 300});
  bar->transform().localRotationZ = 90;
  TapAt({400, 380});  // above the centre: on the upright bar
  TapAt({480, 300});  // right of the centre: where the unrotated bar would be
  EXPECT_EQ(Clicks("bar"), 1);

  // A child of a turned parent swings about the parent's pivot.
  GameObject* hand = CreateRect("hand", {0, 0, 1280, 720});
  hand->transform().pivot = {0, 0};
  // A quarter turn takes (x, y) to (-y, x). The tap at (-25, 125) corresponds to (125, 25) in the
  // card's unturned place, and a tap at that old place must miss.
  hand->transform().localRotationZ = 90;       // turns about the canvas origin
  MakeButton("card", {100, 0, 50, 50}, hand);  // lands on x -50..0, y 100..150
  TapAt({-25, 125});
  TapAt({125, 25});
  EXPECT_EQ(Clicks("card"), 1);
}

}  // namespace
