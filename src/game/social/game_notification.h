#pragma once
// The banner of game notifications (Game::onGameNotificationEvent): messages are shown one at a
// time in arrival order, each sliding in, staying hideDelay seconds and sliding out.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace bluff {

class UIGameNotification : public engine::Behaviour {
 public:
  static constexpr float kSlideTime = 0.5f;
  static constexpr float kSlideDelay = 0.2f;
  static constexpr float kGap = 1.f;

  engine::GameObject* notificationRoot = nullptr;
  engine::Text* statusLabel = nullptr;
  float hideDelay = 2.f;
  float hideYPosition = 500.f;
  std::vector<std::string> messagesStack;
  bool handlingStack = false;
  int shownCount() const { return shown_; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine HandleStack();
  engine::Routine Slide(float from, float to);

  engine::Subscription messages_;
  int shown_ = 0;
};

}  // namespace bluff
