#pragma once
// The result animation over the game-over page: a win plays "win_once" and then loops
// "win_after_once_loop", a loss plays "lost_once" and then loops "lost_loop". Both screens are
// hidden until Init. The win achievements are counted where the result is declared (once per
// match), not here, so a page shown again cannot count a win twice.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/vector_animation.h"

namespace bluff {

class UIGameOverPanel : public engine::Behaviour {
 public:
  engine::GameObject* winAnimationScreen = nullptr;
  engine::GameObject* looseAnimationScreen = nullptr;
  engine::VectorAnimation* winAnimation = nullptr;
  engine::VectorAnimation* loseAnimation = nullptr;

  void Init(bool won);

 protected:
  void Awake() override;

 private:
  engine::Subscription stopped_;
  bool initialised_ = false;
};

}  // namespace bluff
