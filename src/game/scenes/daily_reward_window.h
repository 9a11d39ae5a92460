#pragma once
// The title scene's DailyRewardWindow: the daily-reward wheel with the coin counter, the
// next-free-turn countdown and the turn buttons; the wheel's behaviour (`freeRewardManager`) on
// an object of its own that stays active, so that a prize left unpaid is paid at start and after
// a login even while the window is closed; and the wheel button of the main menu that opens it.
#include "game/scenes/title_scene_pages.h"

namespace bluff {

void BuildDailyRewardWindow(TitlePages& pages);

}  // namespace bluff
