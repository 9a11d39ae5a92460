#include "game/ui/ui_game_over_panel.h"

#include <string>

namespace bluff {

// The page may wake after Init (it is built hidden and shown once the result is in): a result
// already set stays.
void UIGameOverPanel::Awake() {
  if (initialised_) return;
  if (winAnimationScreen) winAnimationScreen->SetActive(false);
  if (looseAnimationScreen) looseAnimationScreen->SetActive(false);
}

void UIGameOverPanel::Init(bool won) {
  initialised_ = true;
  if (winAnimationScreen) winAnimationScreen->SetActive(won);
  if (looseAnimationScreen) looseAnimationScreen->SetActive(!won);
  engine::VectorAnimation* animation = won ? winAnimation : loseAnimation;
  if (!animation) return;
  const std::string loop = won ? "win_after_once_loop" : "lost_loop";
  engine::WeakRef<engine::VectorAnimation> weak(animation);
  stopped_ = animation->onStopped.Subscribe([weak, loop] {
    if (engine::VectorAnimation* a = weak.get()) a->Play(loop, true);
  });
  animation->Play(won ? "win_once" : "lost_once", false);
}

}  // namespace bluff
