#pragma once
// The one-button alert the social windows report failures with; `onClose` runs when it closes.
#include <functional>

#include "game/ui/lkeys.h"

namespace bluff {

void ShowSocialAlert(LKeys body, std::function<void()> onClose = {});

}  // namespace bluff
