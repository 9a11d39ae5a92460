#pragma once
// Keyboard and pointer state of the current frame, Unity-style:
//   if (Input::GetKeyDown(Key::Escape)) Back();
// The event system fills it in the engine's input phase; "down" and "up" hold for that one frame.
// The state is per thread, like the engine, so games on several threads do not see each other.
// The back key is Key::Escape. Mouse button 0 is the event system's pointer button: held while
// the mouse or any touch is down; mousePosition is where the latest pointer event happened.
#include <array>
#include <string>

#include "engine/math.h"

namespace engine {

enum class Key {
  Unknown,
  Escape,
  Enter,
  Backspace,
  Tab,
  Space,
  Delete,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Minus,
  Equals,
  Comma,
  Period,
  Slash,
  Count  // not a key: the number of keys
};

// The frame state behind Input; written by the event system (and by tests).
class InputState {
 public:
  static constexpr int kMouseButtons = 3;

  void BeginFrame();  // forgets the previous frame's downs, ups and text
  void Reset();       // everything released
  void PressKey(Key key);
  void ReleaseKey(Key key);
  void PressButton(int button, Vec2 position);
  void ReleaseButton(int button, Vec2 position);
  void MovePointer(Vec2 position) { mouse_position_ = position; }
  void AddText(const std::string& utf8) { text_ += utf8; }

  bool KeyHeld(Key key) const { return Bits(key).held; }
  bool KeyDown(Key key) const { return Bits(key).down; }
  bool KeyUp(Key key) const { return Bits(key).up; }
  bool ButtonHeld(int button) const { return ValidButton(button) && buttons_[button].held; }
  bool ButtonDown(int button) const { return ValidButton(button) && buttons_[button].down; }
  bool ButtonUp(int button) const { return ValidButton(button) && buttons_[button].up; }
  Vec2 mousePosition() const { return mouse_position_; }
  const std::string& text() const { return text_; }
  bool anyKeyDown() const { return any_down_; }

 private:
  struct Edge {
    bool held = false, down = false, up = false;
  };
  static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }
  static bool ValidKey(Key k) { return k > Key::Unknown && k < Key::Count; }
  Edge Bits(Key key) const { return ValidKey(key) ? keys_[static_cast<size_t>(key)] : Edge{}; }

  std::array<Edge, static_cast<size_t>(Key::Count)> keys_{};
  std::array<Edge, kMouseButtons> buttons_{};
  Vec2 mouse_position_;
  std::string text_;
  bool any_down_ = false;
};

class Input {
 public:
  static bool GetKeyDown(Key key) { return state().KeyDown(key); }
  static bool GetKey(Key key) { return state().KeyHeld(key); }
  static bool GetKeyUp(Key key) { return state().KeyUp(key); }
  static bool GetMouseButtonDown(int button) { return state().ButtonDown(button); }
  static bool GetMouseButton(int button) { return state().ButtonHeld(button); }
  static bool GetMouseButtonUp(int button) { return state().ButtonUp(button); }
  static Vec2 mousePosition() { return state().mousePosition(); }     // canvas coordinates
  static const std::string& inputString() { return state().text(); }  // typed this frame
  static bool anyKeyDown() { return state().anyKeyDown(); }
  static bool GetBackKeyDown() { return GetKeyDown(Key::Escape); }

  static InputState& state();  // this thread's
};

}  // namespace engine
