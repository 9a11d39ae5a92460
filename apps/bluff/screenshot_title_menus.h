#pragma once
// The screenshot tour's stop at the title scene's menu windows: profile, its editing, store,
// news, rules, how to play, and the share toast. The tour runs without services, so for these
// pictures the device counts as online and the session as logged in; the news shows a sample.
#include <functional>
#include <string>

#include "game/scenes/intro_screen_ui_controller.h"

namespace bluff {

struct TourCamera {
  std::function<void(double seconds)> wait;
  std::function<void(const std::string& file)> shot;
};

void ShootTitleMenus(IntroScreenUIController& title, const TourCamera& camera);

}  // namespace bluff
