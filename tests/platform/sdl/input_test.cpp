// SDL input reaching the engine: pointers through the letterbox, keys, fullscreen keys and
// typed text for the focused control.
#include <SDL.h>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_input.h"
#include "sdl_test_support.h"

namespace {

using engine::Key;
using platform::sdl::MapKey;

// Several SDL codes fold into one engine key: the back key counts as Escape, keypad Enter as
// Enter, and keypad digits as the digits of the main row. Keys without a counterpart, such as Caps
// Lock and F13, must come out as Unknown instead of some neighbouring value.
TEST(MapKey, GameKeysAndTheBackKey) {
  const std::pair<SDL_Keycode, Key> cases[] = {
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_AC_BACK, Key::Escape},
      {SDLK_RETURN, Key::Enter},
      {SDLK_KP_ENTER, Key::Enter},
      {SDLK_0, Key::Digit0},
      {SDLK_7, Key::Digit7},
      {SDLK_KP_3, Key::Digit3},
      {SDLK_KP_0, Key::Digit0},
      {SDLK_a, Key::A},
      {SDLK_o, Key::O},
      {SDLK_p, Key::P},
      {SDLK_z, Key::Z},
      {SDLK_F1, Key::F1},
      {SDLK_F12, Key::F12},
      {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_LEFT, Key::Left},
      {SDLK_LSHIFT, Key::LeftShift},
      {SDLK_PERIOD, Key::Period},
      {SDLK_CAPSLOCK, Key::Unknown},
      {SDLK_F13, Key::Unknown},
  };
  // The key's name is streamed because a failure inside the loop would not otherwise tell which
  // row it came from.
  for (auto [code, key] : cases) EXPECT_EQ(MapKey(code), key) << SDL_GetKeyName(code);
}

// The helpers only put events in SDL's queue, as a real device would. Nothing reaches the engine
// until Frames runs, so a test must run a frame between sending input and checking its effect.
class InputTest : public sdltest::SdlSceneTest {
 protected:
  InputTest() {
    engine().RegisterScene("Main", [] {});
    engine().LoadSceneNow("Main");
  }
  Uint32 windowId() { return SDL_GetWindowID(app().window().window()); }
  // Takes window coordinates, with y down, and cuts them to whole pixels as SDL's mouse events
  // need. The pressed or released state follows from the event type, so the two cannot disagree.
  void Mouse(Uint32 type, engine::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = int(at.x);
    e.button.y = int(at.y);
    SDL_PushEvent(&e);
  }
  // Press and release are queued together and handled in a single frame, so this also requires
  // that a click shorter than one frame is not lost.
  void Click(engine::Vec2 window_point) {
    Mouse(SDL_MOUSEBUTTONDOWN, window_point);
    Mouse(SDL_MOUSEBUTTONUP, window_point);
    Frames(1);
  }
  // Queues the press alone: no release follows, and the caller runs the frame.
  void KeyDown(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = windowId();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
};

// The click is aimed with the same mapping the window should use, then repeated at two places
// where a missing or wrong mapping would give a different count.
TEST_F(InputTest, ClickReachesTheButtonUnderItThroughTheLetterbox) {
  auto* object = testsupport::CreateRect("Button", {100, 100, 200, 100});
  object->AddComponent<engine::Image>();
  auto* button = object->AddComponent<engine::Button>();
  int clicks = 0;
  auto sub = button->onClick.Subscribe([&clicks] { ++clicks; });

  app().window().SetSize(1600, 1200);  // 4:3: bars of 150 above and below the canvas
  // The new size has to have reached the app before any click is mapped; the size is then read
  // back from SDL, since the numbers below hold only for 1600 x 1200.
  Frames(2);
  int w = 0, h = 0;
  SDL_GetWindowSize(app().window().window(), &w, &h);
  ASSERT_EQ(w, 1600);
  ASSERT_EQ(h, 1200);
  const auto box = platform::sdl::Letterbox({1280, 720}, {1600, 1200});
  // The canvas scale is 1600 / 1280 = 1.25, so the button's centre (200, 150) lands at x = 200 *
  // 1.25 = 250 and y = 150 + 570 * 1.25 = 862.5.
  const engine::Vec2 centre = box.CanvasToWindow({200, 150});
  EXPECT_FLOAT_EQ(centre.y, 150 + (720 - 150) * 1.25f);
  Click(centre);
  EXPECT_EQ(clicks, 1);
  // Where the button would be if window and canvas were the same: nothing there.
  Click({200, 720 - 150});
  // Window point (200, 570) is canvas point (160, 384): 570 - 150 = 420, 420 / 1.25 = 336, 720 -
  // 336 = 384. The button ends at 200.
  EXPECT_EQ(clicks, 1);
  // On the bar below the canvas, under the button's column: not on the canvas at all.
  Click({centre.x, 1190});
  // Window y 1190 maps to canvas y 720 - 1040 / 1.25 = -112, below the canvas's lower edge.
  EXPECT_EQ(clicks, 1);
}

// Desktop window events and mobile app events must lead to the same pause state, with one callback
// for each change.
TEST_F(InputTest, MinimisingPausesTheAppAndRestoringResumesIt) {
  struct PauseLog : engine::Behaviour {
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
  };
  auto* log = engine::GameObject::Create("log")->AddComponent<PauseLog>();
  // Runs a frame for each event, so that every change is delivered by itself and the log keeps
  // their order.
  auto push = [this](Uint32 type, Uint8 window_event) {
    SDL_Event e{};
    e.type = type;
    e.window.windowID = windowId();
    e.window.event = window_event;
    SDL_PushEvent(&e);
    Frames(1);
  };
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(engine().applicationPaused());
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);  // not the background
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(engine().applicationPaused());
  push(SDL_APP_WILLENTERBACKGROUND, 0);
  push(SDL_APP_DIDENTERFOREGROUND, 0);
  // The exact list matters: minimise, restore, background and foreground give one entry each, and
  // losing the focus while minimised adds none.
  EXPECT_EQ(log->heard, (std::vector<bool>{true, false, true, false}));
}

// The scaler matches by width, so its mapping differs from the plain letterbox: the scale is 1600
// / 1280 = 1.25 and the canvas is 900 high in a window of 720.
TEST_F(InputTest, CanvasScalerInTheSceneDecidesTheMapping) {
  auto* root = engine::GameObject::Create("Canvas");
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  scaler->matchWidthOrHeight = 0;  // by width: a wide window crops the canvas's top and bottom
  auto* object = testsupport::CreateRect("Button", {100, 100, 200, 100});
  object->AddComponent<engine::Image>();
  auto* button = object->AddComponent<engine::Button>();
  int clicks = 0;
  auto sub = button->onClick.Subscribe([&clicks] { ++clicks; });
  app().window().SetSize(1600, 720);
  Frames(2);
  // Scale 1.25, the canvas 900 high centred in 720: its top 90 above the window.
  const platform::sdl::CanvasMapping mapping{{1280, 720}, 1.25f, {0, -90}};
  // Near the button's top-right corner, where the two mappings part.
  Click(mapping.CanvasToWindow({290, 190}));
  // The point (290, 190) lies at window (362.5, 572.5), 10 canvas units inside the button's right
  // and top edges.
  EXPECT_EQ(clicks, 1);
  // The letterbox has scale 1 and side bars of 160, which gives window point (450, 530). Through
  // the scaler's mapping that is canvas point (360, 224), right of and above the button.
  Click(platform::sdl::Letterbox({1280, 720}, {1600, 720}).CanvasToWindow({290, 190}));
  EXPECT_EQ(clicks, 1) << "the letterbox position is not the button's here";
}

TEST_F(InputTest, TouchesPressAsPointersOfTheirOwn) {
  auto* object = testsupport::CreateRect("Button", {640, 0, 640, 360});  // lower-right quarter
  object->AddComponent<engine::Image>();
  auto* button = object->AddComponent<engine::Button>();
  int clicks = 0;
  auto sub = button->onClick.Subscribe([&clicks] { ++clicks; });
  // Only queues the event, so the test can look at the held state between down and up.
  auto finger = [this](Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;  // normalised window coordinates
    e.tfinger.y = y;
    e.tfinger.windowID = windowId();
    SDL_PushEvent(&e);
  };
  finger(SDL_FINGERDOWN, 0.75f, 0.75f);
  Frames(1);
  // The finger is pointer 1 although SDL calls it finger 7; pointer 0 stays with the mouse.
  EXPECT_TRUE(events().IsPointerPressed(1));
  EXPECT_FALSE(events().IsPointerPressed(0)) << "the mouse is not down";
  finger(SDL_FINGERUP, 0.75f, 0.75f);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  finger(SDL_FINGERDOWN, 0.25f, 0.75f);
  finger(SDL_FINGERUP, 0.25f, 0.75f);
  Frames(1);
  // Touch y runs down, so (0.25, 0.75) is in the canvas's lower-left quarter, level with the
  // button but left of its edge at 640.
  EXPECT_EQ(clicks, 1) << "a tap beside the button";
}

// Records wheel steps that reach it.
class WheelTaker : public engine::Behaviour, public engine::IScrollHandler {
 public:
  // A running sum, so a step that arrives when it should not changes the value for good.
  engine::Vec2 total;
  void OnScroll(const engine::PointerEventData& data) override { total += data.scrollDelta; }
};

TEST_F(InputTest, WheelScrollsWhatIsUnderTheMouse) {
  auto* list = testsupport::CreateRect("List", {0, 0, 640, 720});  // the canvas's left half
  list->AddComponent<engine::Image>();
  auto* wheel = list->AddComponent<WheelTaker>();
  auto scroll = [this](int x, int y, float dy) {
    // The wheel event is given no position here, so the mouse itself must be moved first to choose
    // the target.
    SDL_WarpMouseInWindow(app().window().window(), x, y);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = windowId();
    // SDL carries the step both as a whole number and as a float; both are filled so that they
    // agree whichever one is read.
    e.wheel.y = int(dy);
    e.wheel.preciseY = dy;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
    Frames(1);
  };
  scroll(100, 300, 2);
  EXPECT_FLOAT_EQ(wheel->total.y, 2);
  scroll(1000, 300, 3);  // over the right half: nothing there takes it
  EXPECT_FLOAT_EQ(wheel->total.y, 2);
}

TEST_F(InputTest, PresentedWindowShowsTheCanvasLetterboxed) {
  testsupport::CreateRect("Panel", {0, 0, 1280, 720})->AddComponent<engine::Image>()->color =
      engine::Color::Hex(0x33cc66);
  // The resize and the redraw come before the surface is fetched, because SDL makes a window's old
  // surface invalid when the window changes size.
  app().window().SetSize(1280, 1024);  // bars of 152 above and below
  Frames(2);
  // With the software renderer the window's surface holds what was presented.
  SDL_Surface* surface = SDL_GetWindowSurface(app().window().window());
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  ASSERT_EQ(surface->h, 1024);
  auto pixel = [surface](int x, int y) {
    Uint32 raw = 0;
    // Rows are stepped by pitch, not by width times pixel size, since a surface may pad its rows.
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    SDL_memcpy(&raw, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(raw, surface->format, &r, &g, &b);
    return sdltest::Rgb{r, g, b};
  };
  EXPECT_EQ(pixel(640, 100), (sdltest::Rgb{0, 0, 0})) << "top bar";
  EXPECT_EQ(pixel(640, 1000), (sdltest::Rgb{0, 0, 0})) << "bottom bar";
  // The canvas covers window rows 152 to 872, so rows 160 and 860 are just inside its two edges.
  EXPECT_TRUE(pixel(640, 160).Near({0x33, 0xcc, 0x66})) << pixel(640, 160);
  EXPECT_TRUE(pixel(10, 860).Near({0x33, 0xcc, 0x66})) << pixel(10, 860);
}

TEST_F(InputTest, KeysReachInputAndFullscreenKeysDoNot) {
  KeyDown(SDLK_ESCAPE);
  Frames(1);
  EXPECT_TRUE(engine::Input::GetBackKeyDown());
  // The starting state is remembered and not assumed: Alt+Enter must flip it and F11 must flip it
  // back.
  const bool was_fullscreen = app().window().fullscreen();
  KeyDown(SDLK_RETURN, KMOD_LALT);
  Frames(1);
  EXPECT_FALSE(engine::Input::GetKeyDown(Key::Enter)) << "Alt+Enter is the fullscreen toggle";
  EXPECT_NE(app().window().fullscreen(), was_fullscreen);
  KeyDown(SDLK_F11);
  Frames(1);
  EXPECT_FALSE(engine::Input::GetKeyDown(Key::F11));
  EXPECT_EQ(app().window().fullscreen(), was_fullscreen);
  KeyDown(SDLK_p);
  Frames(1);
  // An ordinary key after both shortcuts shows that swallowing them does not block later input.
  EXPECT_TRUE(engine::Input::GetKeyDown(Key::P));
}

// A control that takes typed text, as an input field does.
class TextTaker : public engine::Selectable, public engine::ITextInputHandler {
 public:
  std::string typed;
  // Left empty so that typed holds nothing but what came through OnTextInput.
  void OnKeyInput(Key) override {}
  void OnTextInput(const std::string& utf8) override { typed += utf8; }
};

// SDL text input must be active just while a text control has the focus, and the typed bytes must
// arrive unchanged.
TEST_F(InputTest, TypedTextGoesToTheFocusedControlAndTextInputFollowsFocus) {
  auto* object = testsupport::CreateRect("Field", {100, 100, 300, 60});
  object->AddComponent<engine::Image>();
  auto* field = object->AddComponent<TextTaker>();
  Frames(1);
  EXPECT_FALSE(SDL_IsTextInputActive()) << "no field has the focus";
  // At the design size the scale is 1 and only y is flipped: (250, 130), the field's centre,
  // becomes window point (250, 590).
  const auto box = platform::sdl::Letterbox({1280, 720}, {1280, 720});
  Click(box.CanvasToWindow({250, 130}));
  EXPECT_TRUE(SDL_IsTextInputActive());
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = windowId();
  // Two of the four characters take two bytes in UTF-8, so handling the text byte by byte or as
  // ASCII would show. The copy is bounded by the event's fixed array.
  SDL_strlcpy(e.text.text, "d\xC3\xA9j\xC3\xA0", sizeof e.text.text);
  SDL_PushEvent(&e);
  Frames(1);
  EXPECT_EQ(field->typed, "d\xC3\xA9j\xC3\xA0");
  Click(box.CanvasToWindow({900, 600}));  // elsewhere: the focus goes
  EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
