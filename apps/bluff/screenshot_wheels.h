#pragma once
// The two prize wheels for the screenshot tour: the daily-reward window waiting for its free
// turn, spinning a paid turn and landed; the game scene's lucky draw spinning and landed.
#include <functional>
#include <string>

namespace bluff {

class IntroScreenUIController;
class TableSetup;

struct ShotSteps {
  std::function<void(double seconds)> wait;
  std::function<void(const std::string& file)> shot;
  std::function<void(const std::string& what)> miss;
};

void ShootDailyRewardWheel(IntroScreenUIController& title, const ShotSteps& steps);
void ShootLuckyDraw(TableSetup& setup, const ShotSteps& steps);

}  // namespace bluff
