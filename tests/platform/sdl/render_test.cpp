// The renderer, checked on the pixels of screenshots of small scenes: each case places
// graphics where a fault (wrong flip, missing clip, alpha not multiplied, fill the wrong way
// round) would change a known pixel.
#include <SDL.h>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "engine/ui/vector_animation.h"
#include "platform/sdl/ui_renderer.h"
#include "sdl_test_support.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using sdltest::Rgb;
using testsupport::CreateRect;

// Serves as the clear colour and as the expected value wherever nothing should be drawn.
constexpr Rgb kBackground{20, 20, 30};
constexpr Rgb kWhite{255, 255, 255};

// Each test builds one scene, takes a screenshot and samples it in canvas coordinates, with y up,
// so the numbers in a sample can be compared directly with the rectangles given to Panel.
class RenderTest : public sdltest::SdlSceneTest {
 protected:
  RenderTest() {
    app().renderer().background = {Uint8(kBackground.r), Uint8(kBackground.g), Uint8(kBackground.b),
                                   255};
    engine().RegisterScene("Main", [] {});
    engine().LoadSceneNow("Main");
  }

  // With a parent, the rectangle counts from the parent's lower-left corner; without one, from the
  // canvas's. The image is returned so that the caller can set the sprite, fill or transform
  // before the first frame.
  static Image* Panel(const char* name, Rect r, Color c, GameObject* parent = nullptr) {
    auto* image = CreateRect(name, r, parent)->AddComponent<Image>();
    image->color = c;
    return image;
  }
  // Turns 0..255 channels into the engine's 0..1, so one Rgb constant gives both the colour drawn
  // and the pixel expected.
  static Color Of(Rgb c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f}; }
};

TEST_F(RenderTest, ImagesFillsAndRotations) {
  const Rgb red{200, 40, 40};
  Panel("Panel", {40, 40, 200, 150}, Of(red));
  Panel("Card", {300, 40, 120, 168}, Color::White())->sprite = "Cards/back";
  auto* horizontal = Panel("Horizontal", {500, 40, 200, 100}, Color::White());
  horizontal->fillMethod = Image::FillMethod::Horizontal;
  // Half of 200 fills x 500 to 600; the samples at 550 and 650 lie on either side of the edge.
  horizontal->fillAmount = 0.5f;
  auto* vertical = Panel("Vertical", {750, 40, 100, 200}, Color::White());
  vertical->fillMethod = Image::FillMethod::Vertical;
  // A quarter of 200 fills y 40 to 90, so y 60 is white and y 200 is bare. Filling from the top
  // would swap the two.
  vertical->fillAmount = 0.25f;
  auto* quarter = Panel("Quarter", {900, 40, 200, 200}, Color::White());
  quarter->fillMethod = Image::FillMethod::Radial360;
  // The centre is (1000, 140), and the first quarter turn covers the upper-right quadrant only.
  quarter->fillAmount = 0.25f;
  auto* three_quarters = Panel("ThreeQuarters", {900, 300, 200, 200}, Color::White());
  three_quarters->fillMethod = Image::FillMethod::Radial360;
  // Three quarters leave just the upper-left quadrant bare, which a sweep running the other way
  // would fill.
  three_quarters->fillAmount = 0.75f;
  // A bar 200 x 20 centred on (200, 400), turned upright.
  auto* bar = Panel("Bar", {100, 390, 200, 20}, Color::White());
  // The position is set again after the pivot, because it places the pivot: with the pivot in the
  // middle, (200, 400) is the bar's centre and the point it turns about.
  bar->transform().pivot = {0.5f, 0.5f};
  bar->transform().SetAnchoredPosition({200, 400});
  bar->transform().localRotationZ = 90;
  // A child 100 to the right of its parent's pivot ends up above it when the parent turns 90.
  auto* arm = CreateRect("Arm", {600, 400, 0, 0});
  // The arm has no size, so its pivot is (600, 400) whatever the pivot setting. The hand's centre
  // is at (100, 0) from there, and a quarter turn counter-clockwise takes it to (0, 100), which is
  // (600, 500) on the canvas.
  arm->transform().localRotationZ = 90;
  Panel("Hand", {90, -10, 20, 20}, Of(red), arm);

  // A sprite lying on its side: 168 wide and 120 high about its centre (400, 620).
  auto* turned = Panel("TurnedCard", {340, 536, 120, 168}, Color::White());
  turned->sprite = "Cards/card_12";
  turned->transform().pivot = {0.5f, 0.5f};
  turned->transform().SetAnchoredPosition({400, 620});
  turned->transform().localRotationZ = -90;

  auto shot = Shot("images.png");
  ASSERT_TRUE(shot->ok());
  EXPECT_EQ(shot->width(), 1280);
  EXPECT_EQ(shot->height(), 720);
  EXPECT_TRUE(shot->At(140, 115).Near(red)) << shot->At(140, 115);
  EXPECT_TRUE(shot->At(20, 20).Near(kBackground)) << shot->At(20, 20);
  // The card back covers its rectangle (apart from rounded corners) and not beyond.
  EXPECT_GT(shot->CountUnlike({300, 40, 120, 168}, kBackground), 120 * 168 * 8 / 10);
  // The strip starts 5 pixels past the card's right edge at 420, which leaves room for smoothing
  // at the edge.
  EXPECT_EQ(shot->CountUnlike({425, 40, 50, 168}, kBackground), 0);
  // Horizontal fills grow from the left, vertical ones from the bottom.
  EXPECT_TRUE(shot->At(550, 90).Near(kWhite));
  EXPECT_TRUE(shot->At(650, 90).Near(kBackground));
  EXPECT_TRUE(shot->At(800, 60).Near(kWhite));
  EXPECT_TRUE(shot->At(800, 200).Near(kBackground));
  // Radial fills sweep clockwise from twelve o'clock, out to the corners.
  EXPECT_TRUE(shot->At(1050, 190).Near(kWhite));
  // This point is 5 pixels from the rectangle's corner; a round fan of radius 100 would not reach
  // it.
  EXPECT_TRUE(shot->At(1095, 235).Near(kWhite));
  EXPECT_TRUE(shot->At(950, 190).Near(kBackground));
  EXPECT_TRUE(shot->At(1050, 90).Near(kBackground));
  EXPECT_TRUE(shot->At(950, 340).Near(kWhite));
  EXPECT_TRUE(shot->At(1050, 340).Near(kWhite));
  EXPECT_TRUE(shot->At(950, 450).Near(kBackground));
  // Turned bars stand upright; turned parents carry their children round.
  EXPECT_TRUE(shot->At(200, 480).Near(kWhite));
  // The upright bar covers x 190 to 210 and y 300 to 500. This point is white only if the bar was
  // left lying down, and the one before it only if it was turned.
  EXPECT_TRUE(shot->At(280, 400).Near(kBackground));
  EXPECT_TRUE(shot->At(600, 500).Near(red));
  EXPECT_TRUE(shot->At(700, 400).Near(kBackground));
  // Turned, the card covers x 316 to 484 and y 560 to 680. This point is inside only when it is
  // turned, and the next two, at y 695 and 545, only when it is not.
  EXPECT_FALSE(shot->At(475, 620).Near(kBackground));
  EXPECT_TRUE(shot->At(400, 695).Near(kBackground));
  EXPECT_TRUE(shot->At(400, 545).Near(kBackground));
}

TEST_F(RenderTest, MasksClipAndGroupsFade) {
  const Rgb green{40, 200, 40}, yellow{230, 220, 30}, navy{0, 0, 80};
  // A scroll view: content taller than its masked viewport, scrolled to the top.
  auto* viewport = Panel("Viewport", {100, 300, 200, 200}, Of(navy));
  viewport->gameObject()->AddComponent<engine::Mask>();
  // The content runs from canvas y -100 to 500, so its top meets the viewport's top and everything
  // below 300 has to be cut off.
  Panel("Content", {0, -400, 200, 600}, Of(green), viewport->gameObject());
  // Nested masks clip to their overlap; a hidden mask graphic is not drawn.
  auto* outer = Panel("Outer", {400, 300, 200, 200}, Of(navy));
  outer->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
  // The inner mask covers x 500 to 700 and y 400 to 600, so it shares only x 500 to 600 and y 400
  // to 500 with the outer one. Deep fills the inner mask and should show in that overlap alone.
  auto* inner = Panel("Inner", {100, 100, 200, 200}, Of(green), outer->gameObject());
  inner->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
  Panel("Deep", {0, 0, 200, 200}, Of(yellow), inner->gameObject());
  // Groups multiply down the tree.
  auto* faded = Panel("Faded", {700, 300, 200, 200}, Color::White());
  faded->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  auto* fainter = Panel("Fainter", {50, 50, 50, 50}, Color::White(), faded->gameObject());
  // The two alphas multiply to 0.5 * 0.5 = 0.25 for this panel, which covers x 750 to 800 and y
  // 350 to 400.
  fainter->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  Panel("Gone", {950, 300, 100, 100}, Color::White())
      ->gameObject()
      ->AddComponent<engine::CanvasGroup>()
      ->alpha = 0;

  auto shot = Shot("masks.png");
  ASSERT_TRUE(shot->ok());
  EXPECT_TRUE(shot->At(200, 400).Near(green));
  EXPECT_TRUE(shot->At(200, 250).Near(kBackground)) << "content below the viewport is clipped";
  EXPECT_TRUE(shot->At(200, 150).Near(kBackground));
  EXPECT_TRUE(shot->At(550, 450).Near(yellow));
  EXPECT_TRUE(shot->At(650, 450).Near(kBackground)) << "inner mask reaches outside the outer one";
  EXPECT_TRUE(shot->At(450, 350).Near(kBackground)) << "hidden mask graphic drawn";
  // The result of drawing a colour with the given alpha over the background: white at 0.5 over red
  // 20 gives 20 + 235 * 0.5 = 137.5, rounded to 138.
  const auto blend = [](Rgb over, float a) {
    return Rgb{int(std::lround(kBackground.r + (over.r - kBackground.r) * a)),
               int(std::lround(kBackground.g + (over.g - kBackground.g) * a)),
               int(std::lround(kBackground.b + (over.b - kBackground.b) * a))};
  };
  // Fainter, on top of Faded: Faded's half-white below, then a quarter-white panel over it.
  EXPECT_TRUE(shot->At(850, 450).Near(blend(kWhite, 0.5f))) << shot->At(850, 450);
  const Rgb half = blend(kWhite, 0.5f);
  // A second blend, over the faded panel and not the background: red 138 + 117 * 0.25 = 167.25, so
  // 167.
  const Rgb under{int(std::lround(half.r + (255 - half.r) * 0.25f)),
                  int(std::lround(half.g + (255 - half.g) * 0.25f)),
                  int(std::lround(half.b + (255 - half.b) * 0.25f))};
  // The wider tolerance allows for the rounding of two blends, one on top of the other.
  EXPECT_TRUE(shot->At(775, 375).Near(under, 4)) << shot->At(775, 375) << " want " << under;
  EXPECT_TRUE(shot->At(1000, 350).Near(kBackground));
}

// Glyph shapes depend on the font, so the test counts inked pixels in regions and compares no
// exact ones. Each alignment is checked by ink on its own side and none at the other.
TEST_F(RenderTest, TextSitsInItsRectangleAndWraps) {
  auto* title = CreateRect("Title", {100, 500, 300, 80})->AddComponent<engine::Text>();
  title->text = "Bluff";
  title->fontSize = 40;
  title->alignment = engine::TextAnchor::MiddleLeft;
  auto* right = CreateRect("Right", {100, 400, 300, 80})->AddComponent<engine::Text>();
  right->text = "<b>Call</b>";
  right->fontSize = 32;
  right->alignment = engine::TextAnchor::MiddleRight;
  auto* body = CreateRect("Body", {600, 380, 200, 240})->AddComponent<engine::Text>();
  body->text = "Lay your cards face down and claim a rank; call when you doubt the claim.";
  body->fontSize = 20;
  body->alignment = engine::TextAnchor::UpperLeft;
  auto* styled = CreateRect("Styled", {100, 200, 500, 80})->AddComponent<engine::Text>();
  styled->text = "<color=#ff3030>Red</color> and <b>bold</b> <size=40>big</size>";
  styled->fontSize = 28;
  styled->alignment = engine::TextAnchor::MiddleLeft;

  auto shot = Shot("text.png");
  ASSERT_TRUE(shot->ok());
  EXPECT_GT(shot->CountUnlike({100, 500, 100, 80}, kBackground), 200);
  EXPECT_EQ(shot->CountUnlike({300, 500, 100, 80}, kBackground), 0)
      << "left-aligned text strays right";
  EXPECT_GT(shot->CountUnlike({300, 400, 100, 80}, kBackground), 150);
  EXPECT_EQ(shot->CountUnlike({100, 400, 100, 80}, kBackground), 0)
      << "right-aligned text strays left";
  // Wrapped: the top line at the top, further lines below it, nothing past the right edge.
  EXPECT_GT(shot->CountUnlike({600, 590, 200, 30}, kBackground), 100);
  // This band is 80 to 140 below the rectangle's top, so at font size 20 ink here means the text
  // went on to further lines.
  EXPECT_GT(shot->CountUnlike({600, 480, 200, 60}, kBackground), 100);
  // Starts 2 pixels past the right edge at 800, so a glyph's soft edge does not count as overflow.
  EXPECT_EQ(shot->CountUnlike({802, 380, 100, 240}, kBackground), 0);
  EXPECT_EQ(shot->CountUnlike({600, 380, 200, 20}, kBackground), 0)
      << "text should start at the top";
}

TEST_F(RenderTest, VectorAnimationFramesAreDrawn) {
  engine::VectorClipLibrary* library = engine::VectorClipLibrary::Current();
  // An assertion and not an expectation, since the rest of the test needs a clip to play.
  ASSERT_NE(library, nullptr) << "the platform makes a clip library current";
  auto* win = CreateRect("Win", {400, 200, 400, 400})->AddComponent<engine::VectorAnimation>();
  win->clip = "Animations/win";
  ASSERT_TRUE(win->Play("win_once", false));
  // Thirty steps of a thirtieth of a second advance the animation by about one second before the
  // first picture.
  Frames(30, 1.f / 30);
  EXPECT_GT(win->currentFrame(), 25);
  auto early = Shot("vector_a.png");
  Frames(30);
  auto later = Shot("vector_b.png");
  ASSERT_TRUE(early->ok() && later->ok());
  EXPECT_GT(early->CountUnlike({400, 200, 400, 400}, kBackground), 2000);
  EXPECT_EQ(early->CountUnlike({0, 0, 390, 720}, kBackground), 0);
  // Successive frames differ.
  int changed = 0;
  // Compares every fourth pixel each way, 100 x 100 points over the animation's rectangle; more
  // than 50 must have changed.
  for (int y = 200; y < 600; y += 4)
    for (int x = 400; x < 800; x += 4) changed += early->At(x, y) == later->At(x, y) ? 0 : 1;
  EXPECT_GT(changed, 50);
}

// Magenta marks what must stay hidden, apart from the MainScene panel, so any of it at the three
// hidden spots means a visibility check was missed.
TEST_F(RenderTest, DrawOrderAndVisibility) {
  const Rgb blue{30, 60, 220}, yellow{230, 220, 30}, magenta{220, 30, 200}, cyan{30, 220, 220};
  Panel("Below", {100, 100, 200, 200}, Of(blue));
  Panel("Above", {200, 200, 200, 200}, Of(yellow));
  auto* parent = Panel("Parent", {500, 100, 200, 200}, Of(blue));
  // The child covers x 550 to 650 and y 150 to 250 inside its parent, so the sample at (600, 200)
  // hits both.
  Panel("Child", {50, 50, 100, 100}, Of(yellow), parent->gameObject());
  parent->transform().SetAsFirstSibling();  // a parent drawn first still has its child on top
  // Three ways of hiding follow: an inactive object, a disabled component on an active object, and
  // an enabled image under an inactive parent.
  Panel("Inactive", {800, 100, 100, 100}, Of(magenta))->gameObject()->SetActive(false);
  Panel("Disabled", {950, 100, 100, 100}, Of(magenta))->SetEnabled(false);
  auto* hidden_parent = CreateRect("HiddenParent", {1100, 100, 100, 100});
  Panel("UnderHidden", {0, 0, 100, 100}, Of(magenta), hidden_parent);
  hidden_parent->SetActive(false);
  Panel("MainScene", {800, 400, 200, 200}, Of(magenta));
  // The builder makes its panel in the new scene. The colour is captured by value, so the builder
  // stays usable after this test's locals are gone.
  engine().RegisterScene("Overlay", [cyan] {
    Panel("OverlayScene", {850, 450, 100, 100}, Of(cyan));
  });
  engine().LoadSceneNow("Overlay", engine::LoadSceneMode::Additive);

  auto shot = Shot("order.png");
  ASSERT_TRUE(shot->ok());
  EXPECT_TRUE(shot->At(250, 250).Near(yellow)) << "later sibling on top";
  EXPECT_TRUE(shot->At(150, 150).Near(blue));
  EXPECT_TRUE(shot->At(600, 200).Near(yellow)) << "children over their parent";
  EXPECT_TRUE(shot->At(850, 150).Near(kBackground));
  EXPECT_TRUE(shot->At(1000, 150).Near(kBackground));
  EXPECT_TRUE(shot->At(1150, 150).Near(kBackground));
  EXPECT_TRUE(shot->At(900, 500).Near(cyan)) << "a later scene draws over an earlier one";
  // Magenta still shows beside the overlay, so the additive load left the first scene in place.
  EXPECT_TRUE(shot->At(820, 420).Near(magenta));
}

// Checks both sides of caching: equal content is shared, and stale content is dropped while labels
// still on screen survive.
TEST_F(RenderTest, CachesKeepWhatIsDrawnAndForgetWhatIsNot) {
  for (int i = 0; i < 8; ++i)
    Panel("Card", {40.f + 130 * i, 40, 120, 168}, Color::White())->sprite = "Cards/back";
  auto* counter = CreateRect("Counter", {100, 400, 300, 60})->AddComponent<engine::Text>();
  auto* title = CreateRect("Title", {100, 500, 300, 60})->AddComponent<engine::Text>();
  title->text = "Table";
  // One frame has to be drawn before the cache holds anything to count.
  Frames(1);
  EXPECT_EQ(app().renderer().textures().size(), 1u) << "one file, one texture";
  // A counter that changes every frame must not leave a texture behind for every value.
  for (int i = 0; i < 200; ++i) {
    // Each value is a new text to render. Without eviction the loop would end with 201 entries:
    // 200 numbers and the title.
    counter->text = std::to_string(i);
    Frames(1);
  }
  EXPECT_LE(app().renderer().texts().size(), 130u);
  // The lower bound is the title plus the counter's current value, both of which are still drawn.
  EXPECT_GE(app().renderer().texts().size(), 2u);
  // The label drawn all along is still the first one rendered.
  auto shot = Shot("caches.png");
  EXPECT_GT(shot->CountUnlike({100, 500, 300, 60}, kBackground), 100);
  EXPECT_GT(shot->CountUnlike({100, 400, 300, 60}, kBackground), 100);
}

}  // namespace
