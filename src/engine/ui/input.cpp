/*
 * Keeps, for the calling thread, which keys and buttons are held and which changed this frame.
 * Down and up are set only when `held` really changes and last until BeginFrame(), so a key
 * pressed and released between two calls shows both.
 */
#include "engine/ui/input.h"

namespace engine {

InputState& Input::state() {
  thread_local InputState state;
  return state;
}

void InputState::BeginFrame() {
  for (auto& k : keys_) k.down = k.up = false;
  for (auto& b : buttons_) b.down = b.up = false;
  text_.clear();
  any_down_ = false;
}

void InputState::Reset() {
  *this = InputState();
}

void InputState::PressKey(Key key) {
  if (!ValidKey(key)) return;
  Edge& k = keys_[static_cast<size_t>(key)];
  if (!k.held) k.down = true;  // key repeat is not a new press
  k.held = true;
  // Outside the test above, so key repeat does count here.
  any_down_ = true;
}

void InputState::ReleaseKey(Key key) {
  if (!ValidKey(key)) return;
  Edge& k = keys_[static_cast<size_t>(key)];
  if (k.held) k.up = true;
  k.held = false;
}

void InputState::PressButton(int button, Vec2 position) {
  mouse_position_ = position;
  if (!ValidButton(button)) return;
  Edge& b = buttons_[button];
  if (!b.held) b.down = true;
  b.held = true;
  any_down_ = true;
}

void InputState::ReleaseButton(int button, Vec2 position) {
  mouse_position_ = position;
  if (!ValidButton(button)) return;
  Edge& b = buttons_[button];
  if (b.held) b.up = true;
  b.held = false;
}

}  // namespace engine
