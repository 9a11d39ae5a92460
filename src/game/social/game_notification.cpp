/*
 * Queues game notifications and plays them through one coroutine that slides the banner in, waits
 * and slides it out. The event handler appends to messagesStack and starts the routine when none
 * is running; the routine works through a copy and then starts again for whatever arrived
 * meanwhile.
 */
#include "game/social/game_notification.h"

#include <memory>

#include "engine/tween/tween.h"
#include "game/common/game.h"
#include "game/ui/sound_manager.h"

namespace bluff {

void UIGameNotification::Start() {
  if (notificationRoot) notificationRoot->transform().SetAnchoredPosition({0, hideYPosition});
}

void UIGameNotification::OnEnable() {
  messages_ = Game::onGameNotificationEvent.Subscribe([this](const std::string& message) {
    messagesStack.push_back(message);
    if (!handlingStack) StartRoutine(HandleStack());
  });
}

void UIGameNotification::OnDisable() {
  messages_ = {};
  handlingStack = false;  // its routine stopped with the component
}

engine::Routine UIGameNotification::Slide(float from, float to) {
  if (!notificationRoot) co_return;
  // Shared with the tween: a routine stopped mid-slide frees its frame before the tween ends.
  auto done = std::make_shared<bool>(false);
  engine::RectTransform* rect = &notificationRoot->transform();
  // Placed at the start at once, so the banner rests there during the tween's delay.
  rect->SetAnchoredPosition({0, from});
  engine::TweenTo<float>([rect] { return rect->anchoredPosition().y; },
                         [rect](float y) {
                           rect->SetAnchoredPosition({0, y});
                         },
                         to, kSlideTime)
      .SetEase(engine::Ease::OutBack)
      .SetDelay(kSlideDelay)
      .SetTarget(this)
      .OnComplete([done] { *done = true; });
  co_await engine::WaitUntil([done] { return *done; });
}

engine::Routine UIGameNotification::HandleStack() {
  handlingStack = true;
  // Copied because new messages may be appended, and the vector reallocated, while this routine is
  // suspended. With the default times one message takes about 4.4 s: 0.7 in, 2 shown, 0.7 out and
  // a 1 s gap.
  const std::vector<std::string> batch = messagesStack;
  for (const std::string& message : batch) {
    if (SoundManager* sound = SoundManager::instance())
      sound->PlayOneShot(AudioClips::ButtonTap, 1.f);
    if (statusLabel) statusLabel->text = message;
    ++shown_;
    co_await Slide(hideYPosition, 0);
    co_await engine::Wait(hideDelay);
    co_await Slide(0, hideYPosition);
    co_await engine::Wait(kGap);
  }
  handlingStack = false;
  // Removes just the messages played. If two were copied and a third came in, the third remains
  // and starts the next run.
  messagesStack.erase(messagesStack.begin(),
                      messagesStack.begin() + static_cast<std::ptrdiff_t>(batch.size()));
  if (!messagesStack.empty()) StartRoutine(HandleStack());
}

}  // namespace bluff
