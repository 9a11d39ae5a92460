/*
 * Walks each prize wheel through its window by way of the caller's callbacks: open it, start a
 * spin, wait while the animation runs, take pictures, close it. A wheel that is absent or does not
 * start spinning is reported through miss, and that function returns without taking its remaining
 * shots.
 */
#include "screenshot_wheels.h"

#include "engine/core/engine.h"
#include "game/economy/daily_reward_wheel.h"
#include "game/economy/spin_wheel.h"
#include "game/scenes/intro_screen_ui_controller.h"
#include "game/table/game_manager.h"
#include "game/table/table_setup.h"

namespace bluff {

void ShootDailyRewardWheel(IntroScreenUIController& title, const ShotSteps& steps) {
  DailyRewardWheel* wheel = title.freeRewardManager;
  if (!wheel) return steps.miss("the daily-reward wheel");
  // The tour plays offline, where the menu's button only says so: the window is opened directly.
  title.ShowWindow(UIWindows::DailyRewardWindow);
  wheel->Init();
  steps.wait(1.2);
  steps.shot("daily_wheel.png");
  wheel->TurnWheelForCoins();
  if (!wheel->isSpinning()) return steps.miss("a paid turn of the daily wheel");
  steps.wait(1.6);
  steps.shot("daily_wheel_spinning.png");
  // 1.6 s of the spin have been waited already, so this ends 0.3 s after kSpinSeconds.
  steps.wait(DailyRewardWheel::kSpinSeconds - 1.6 + 0.3);
  steps.shot("daily_wheel_landed.png");
  wheel->ClosePanel();
  steps.wait(1.2);
}

void ShootLuckyDraw(TableSetup& setup, const ShotSteps& steps) {
  SpinWheel* wheel = setup.game().engine().FindObjectOfType<SpinWheel>();
  if (!wheel) return steps.miss("the lucky-draw wheel");
  setup.OnLuckyDraw();
  steps.wait(0.8);
  wheel->SpinTheWheel();
  if (!wheel->spinning()) return steps.miss("a lucky-draw spin");
  steps.wait(1.5);
  steps.shot("lucky_draw_spinning.png");
  // Polls because the spin's length is not known here; 600 steps of 1/30 s give up after 20 s.
  for (int i = 0; i < 600 && wheel->spinning(); ++i) steps.wait(1.0 / 30);
  steps.wait(1.0);
  steps.shot("lucky_draw_landed.png");
  setup.CloseLuckyDraw();
  steps.wait(0.5);
}

}  // namespace bluff
