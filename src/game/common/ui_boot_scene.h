#pragma once
// The boot scene's only behaviour: after a short pause it loads the title scene.
#include "engine/core/component.h"

namespace bluff {

// Scene builders pass the delay at creation: a component wakes as soon as it is added to an
// active object, so a field set afterwards would come too late.
class UIBootScene : public engine::Behaviour {
 public:
  explicit UIBootScene(float load_delay = 1.f) : loadDelay(load_delay) {}
  float loadDelay;  // seconds of game time

 protected:
  void Awake() override;
};

}  // namespace bluff
