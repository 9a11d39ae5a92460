#pragma once
// Where the title scene's free-reward entry meets the daily-reward wheel. The wheel's window and
// its timing live with the reward wheels; whoever builds them installs `openDailyReward`, which
// shows the window through the scene's controller and starts the wheel. Until it is installed
// the entry is hidden and its operation does nothing.
#include <functional>

#include "game/ui/ui_controller.h"

namespace bluff {

struct FreeRewardHooks {
  FreeRewardHooks() = delete;

  static inline thread_local std::function<void(UIController&)> openDailyReward;

  static bool DailyRewardAvailable() { return static_cast<bool>(openDailyReward); }
  static void OpenDailyReward(UIController& controller) {
    if (openDailyReward) openDailyReward(controller);
  }
};

}  // namespace bluff
