/*
 * Translates SDL events into pointer, scroll, key and text input queued on the engine's
 * EventSystem. Pump drains SDL's queue through Handle, which converts positions with the window's
 * input mapping and keys with MapKey. A finger holds a pointer id in fingers_ from its first event
 * until it lifts. UpdateTextInput works the other way, reading the current selection to switch
 * SDL's text input on or off, so it has to be called again whenever the selection may have
 * changed.
 */
#include "platform/sdl/sdl_input.h"

#include "engine/core/engine.h"

#include "engine/core/game_object.h"
#include "engine/ui/pointer_events.h"
#include "platform/sdl/sdl_window.h"

namespace platform::sdl {

using engine::Key;

// Contiguous key ranges are mapped by offset, so the matching Key values must stay consecutive:
// SDLK_c is 2 past SDLK_a and gives Key::A + 2. The rest goes through the switch, where several
// SDL codes may share one Key.
Key MapKey(SDL_Keycode code) {
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  // The keypad's codes run from 1 to 9 and then 0, so its 0 cannot join this range and has a case
  // in the switch.
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDLK_KP_1));
  if (code >= SDLK_a && code <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_F1 && code <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_KP_0:
      return Key::Digit0;
    case SDLK_ESCAPE:
    // Android's back button acts as Escape.
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return Key::Minus;
    case SDLK_EQUALS:
      return Key::Equals;
    case SDLK_COMMA:
      return Key::Comma;
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD:
      return Key::Period;
    case SDLK_SLASH:
    case SDLK_KP_DIVIDE:
      return Key::Slash;
    default:
      return Key::Unknown;
  }
}

SdlInput::SdlInput(SdlWindow& window, engine::EventSystem& events)
    : window_(window), events_(events) {
  // SDL starts with text input on; it stays off until a field takes the focus.
  SDL_StopTextInput();
}

// Takes window coordinates, not drawable pixels, which is why it uses the input mapping.
engine::Vec2 SdlInput::ToCanvas(float x, float y) const {
  return window_.InputMapping().WindowToCanvas({x, y});
}

// Returns the finger's pointer id, giving a new finger the lowest id not in use. With fingers on 1
// and 2, lifting the first frees 1 and the next touch gets it. Ids start at 1, so no touch shares
// the mouse's 0.
int SdlInput::PointerFor(SDL_FingerID finger) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  auto taken = [this](int id) {
    for (auto& [f, used] : fingers_)
      if (used == id) return true;
    return false;
  };
  int id = 1;
  while (taken(id)) ++id;
  fingers_[finger] = id;
  return id;
}

void SdlInput::ReportApplicationPaused(bool paused) {
  // Nothing is reported while there is no current engine.
  if (engine::Engine* engine = engine::Engine::Current()) engine->SetApplicationPaused(paused);
}

bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events too; their emulated mouse clicks would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        events_.QueuePointerDown(ToCanvas(float(e.button.x), float(e.button.y)));
      else
        events_.QueuePointerUp(ToCanvas(float(e.button.x), float(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      // A touch's movement is already queued by the finger case below.
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        events_.QueuePointerMove(ToCanvas(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      // A flipped wheel (natural scrolling) reports its deltas negated; the factor undoes that, so
      // a reported 1.5 is queued as -1.5.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      events_.QueueScroll(ToCanvas(float(x), float(y)),
                          {flip * e.wheel.preciseX, flip * e.wheel.preciseY});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      int w = 0, h = 0;
      // Finger positions run from 0 to 1 across the window: 0.5 in a window 1280 wide is 640,
      // which ToCanvas can then map.
      SDL_GetWindowSize(window_.window(), &w, &h);
      const engine::Vec2 at = ToCanvas(e.tfinger.x * float(w), e.tfinger.y * float(h));
      const int id = PointerFor(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        events_.QueuePointerDown(at, id);
      } else if (e.type == SDL_FINGERUP) {
        events_.QueuePointerUp(at, id);
        // Frees the id for a later touch. A finger left in the map would hold its id and push new
        // touches to higher ones.
        fingers_.erase(e.tfinger.fingerId);
      } else {
        events_.QueuePointerMove(at, id);
      }
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode code = e.key.keysym.sym;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) {
        // Holding the keys toggles once; otherwise the window would flip back and forth on each
        // repeat.
        if (!e.key.repeat) window_.ToggleFullscreen();
        break;
      }
      // Held keys repeat only where a repeat means something: deleting and moving in a field.
      if (e.key.repeat && code != SDLK_BACKSPACE && code != SDLK_DELETE) break;
      if (const Key key = MapKey(code); key != Key::Unknown) events_.QueueKeyDown(key);
      break;
    }
    case SDL_KEYUP:
      if (const Key key = MapKey(e.key.keysym.sym); key != Key::Unknown) events_.QueueKeyUp(key);
      break;
    case SDL_TEXTINPUT:
      // Typed characters come from here, as UTF-8 already composed by the keyboard layout or IME;
      // key events carry just the Key.
      events_.QueueText(e.text.text);
      break;
    // A minimised window is the desktop's background; a phone reports it directly.
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        ReportApplicationPaused(true);
      else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
               e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
        ReportApplicationPaused(false);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      ReportApplicationPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      ReportApplicationPaused(false);
      break;
    default:
      break;
  }
  return true;
}

bool SdlInput::Pump() {
  // Handle stands first in the && below, so events queued behind a quit are still handled, and a
  // single false keeps the result false.
  bool running = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) running = Handle(e) && running;
  return running;
}

void SdlInput::UpdateTextInput() {
  // Whatever takes typed text (an input field) and has the focus.
  const engine::GameObject* selected = events_.currentSelected();
  const bool wanted = selected && selected->GetComponent<engine::ITextInputHandler>() != nullptr;
  // SDL is called only on a change, so text_input_ must mirror SDL's state; the stop in the
  // constructor matches its initial false.
  if (wanted == text_input_) return;
  text_input_ = wanted;
  if (wanted)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace platform::sdl
