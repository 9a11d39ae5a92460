#pragma once
// Play from the keyboard through the same buttons a tap reaches: digits pick the n-th card of the
// hand (1 to 9, 0 for the tenth; with Shift, the eleventh to the twentieth), or the n-th rank of
// the rank picker or slot of the call window while those are up; Enter lays, O calls "Open", P
// passes, F1 shows the keys. Escape is the back key, which the scene's controller handles.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"

namespace bluff {

enum class KeyAction { Pick, Lay, Call, Pass, Help };

struct KeyPress {
  KeyAction action;
  int index = 0;  // for Pick: 0-based
};

// The action of a key pressed this frame, if any.
std::optional<KeyPress> KeyPressFor(engine::Key key, bool shift);

class KeyboardPlay : public engine::Behaviour {
 public:
  // The buttons the digits pick right now, in order (cards, ranks or call-window slots).
  std::function<std::vector<engine::Button*>()> pickTargets;
  engine::Button* layButton = nullptr;
  engine::Button* callButton = nullptr;
  engine::Button* passButton = nullptr;
  std::function<void()> showKeys;
  // While true the keys do nothing (a dialog, window or the pause page is up).
  std::function<bool()> blocked;

  // What a tap does: the button's click, if the button is shown and takes taps.
  static bool Press(engine::Button* button);
  void Handle(const KeyPress& press);

 protected:
  void Update() override;
};

}  // namespace bluff
