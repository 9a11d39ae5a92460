#pragma once
// Where the game scene's lucky-draw window meets the wheel: the wheel (built with the reward
// wheels) pays its prize through `giftChips`, which the game scene points at its own balance.
#include <functional>

namespace bluff {

struct LuckyDrawHooks {
  LuckyDrawHooks() = delete;
  // Adds coins won on the wheel to the game scene's balance (TableSetup::GiftChips); false when
  // no game scene is there to take them.
  static inline thread_local std::function<bool(int)> giftChips;
  static bool GiftChips(int coins) { return giftChips && giftChips(coins); }
};

}  // namespace bluff
