#pragma once
// The game scene's lucky-draw wheel: one spin every `spinEverySeconds` (30 minutes), a prize drawn
// with equal chances, paid into the game scene's own balance (LuckyDrawHooks::GiftChips). The
// last spin's time is the stored "PlayDate" with the same clock rule as the daily wheel
// (turn_timer.h); the drawn prize is saved before the spin and paid once, also after the app was
// closed while the wheel turned (the next time the wheel starts).
//
// The scene builder (scenes/lucky_draw_window.cpp) makes the objects and sets the fields.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/config/wheel_config.h"
#include "game/economy/stored_turn_times.h"
#include "game/economy/wheel_prize_ledger.h"

namespace bluff {

class SpinWheel : public engine::Behaviour {
 public:
  static constexpr const char* kPlayDateKey = "PlayDate";
  static constexpr const char* kPlayDateSeenKey = "PlayDateSeenTicks";
  static constexpr const char* kPendingPrizeKey = "LuckyDrawPendingPrize";
  static constexpr float kSecondsPerTurn = 5;  // a spin of k whole turns takes 5k seconds
  static constexpr int kCountStep = 50;

  SpinWheel();

  std::vector<int> prize;                     // in wheel order, whole multiples of 50
  std::vector<engine::Text*> prizeValue;      // the texts showing them
  std::vector<engine::Ease> animationCurves;  // one is picked per spin
  int spinEverySeconds = 1800;
  engine::GameObject* wheelObject = nullptr;  // the part that turns
  engine::Button* mSpinButton = nullptr;
  engine::Image* mSpinButtonImage = nullptr;
  std::string mSpinWheelEnabled, mSpinWheelDisabled;
  engine::GameObject* mSpinValue = nullptr;
  engine::Text* mSpinValueLabel = nullptr;
  engine::Button* mCollectButton = nullptr;
  engine::Text* differenceLabel = nullptr;
  // The lucky-draw screen: each time it is shown the wheel sets its button and countdown again.
  // The wheel itself lives outside it, so that a prize left unpaid is paid as the scene starts.
  engine::GameObject* screen = nullptr;

  void Configure(const LuckyDrawConfig& config);
  void SpinTheWheel();

  bool spinning() const { return spinning_; }
  int itemNumber() const { return itemNumber_; }
  float targetAngle() const { return target_; }
  bool spinAllowed() const { return mSpinButton && mSpinButton->interactable; }
  // Pays a prize a spin left unpaid (done when the wheel starts).
  void PayPendingPrize();

 protected:
  void Start() override;
  void Update() override;

 private:
  void ScreenShown();
  void SetSpinButton(bool enabled);
  void UpdateCountdown();
  void UpdateSpin(float dt);
  void Landed();
  wheel::Ticks Interval() const { return spinEverySeconds * wheel::kTicksPerSecond; }

  bool spinning_ = false;
  float anglePerItem_ = 0;
  int randomTime_ = 1;
  int itemNumber_ = 0;
  bool eligibleForCountdown_ = false;
  float start_ = 0, target_ = 0, duration_ = 0, elapsed_ = 0;
  engine::Ease curve_ = engine::Ease::OutQuart;
  int shownPrize_ = -1;  // the won-amount label's count while it runs up; -1 when idle
  int wonPrize_ = 0;
  bool screenShown_ = false;
  bool startPaid_ = false;

  wheel::StoredTurnTimes stored_{kPlayDateKey, kPlayDateSeenKey,
                                 wheel::StoredTurnTimes::Form::PlayDate};
  std::optional<wheel::TurnTimes> times_;
  wheel::WheelPrizeLedger ledger_{kPendingPrizeKey};
};

}  // namespace bluff
