/*
 * Turns the keys that went down this frame into clicks on buttons. Update maps each key with
 * KeyPressFor, drops the moves while `blocked` holds, and hands the rest to Handle, which finds
 * the button and leaves the click to Press.
 */
#include "game/ui/keyboard_play.h"

#include "engine/core/game_object.h"

namespace bluff {

std::optional<KeyPress> KeyPressFor(engine::Key key, bool shift) {
  using engine::Key;
  if (key >= Key::Digit1 && key <= Key::Digit9) {
    // Needs Digit1 to Digit9 to have consecutive values. Key 3 gives index 2, and with Shift index
    // 12, the thirteenth card.
    const int index = static_cast<int>(key) - static_cast<int>(Key::Digit1);
    return KeyPress{KeyAction::Pick, index + (shift ? 10 : 0)};
  }
  switch (key) {
    case Key::Digit0:
      // Zero comes after nine on the keyboard row, so it ends each group of ten instead of
      // starting it.
      return KeyPress{KeyAction::Pick, shift ? 19 : 9};
    case Key::Enter:
      return KeyPress{KeyAction::Lay};
    case Key::O:
      return KeyPress{KeyAction::Call};
    case Key::P:
      return KeyPress{KeyAction::Pass};
    case Key::F1:
      return KeyPress{KeyAction::Help};
    default:
      return std::nullopt;
  }
}

bool KeyboardPlay::Press(engine::Button* button) {
  // A parent that is switched off hides the button too, hence the test on the whole hierarchy.
  if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable())
    return false;
  button->onClick.Invoke();
  return true;
}

void KeyboardPlay::Handle(const KeyPress& press) {
  switch (press.action) {
    case KeyAction::Help:
      if (showKeys) showKeys();
      return;
    case KeyAction::Lay:
      Press(layButton);
      return;
    case KeyAction::Call:
      Press(callButton);
      return;
    case KeyAction::Pass:
      Press(passButton);
      return;
    case KeyAction::Pick: {
      if (!pickTargets) return;
      const std::vector<engine::Button*> targets = pickTargets();
      // The list is fetched at each press, so it fits what is on show now. An index past its end
      // does nothing: Shift and 3 with eight cards asks for index 12.
      if (press.index >= 0 && press.index < static_cast<int>(targets.size()))
        Press(targets[static_cast<size_t>(press.index)]);
      return;
    }
  }
}

void KeyboardPlay::Update() {
  // Asked once before the loop, so one answer holds for all keys of this frame; an empty `blocked`
  // means the moves are free.
  const bool is_blocked = blocked && blocked();
  const bool shift = engine::Input::GetKey(engine::Key::LeftShift) ||
                     engine::Input::GetKey(engine::Key::RightShift);
  for (int k = static_cast<int>(engine::Key::Unknown) + 1; k < static_cast<int>(engine::Key::Count);
       ++k) {
    const auto key = static_cast<engine::Key>(k);
    if (!engine::Input::GetKeyDown(key)) continue;
    // The keys stay reachable over every page; the moves only on the bare table.
    if (auto press = KeyPressFor(key, shift);
        press && (!is_blocked || press->action == KeyAction::Help))
      Handle(*press);
  }
}

}  // namespace bluff
