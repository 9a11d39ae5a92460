#pragma once
// Small pieces of feedback the title scene's operations share: the tap sound, the banner advert
// put away around a window, and the one-button alert.
#include "game/ui/lkeys.h"

namespace bluff {

void PlayTapSound();
void HideBannerAd();
// ALERT / `body` / OK.
void ShowAlert(LKeys body);

}  // namespace bluff
