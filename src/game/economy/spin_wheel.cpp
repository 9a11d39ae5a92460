/*
 * Runs the lucky-draw spin as a small state machine driven by Update. SpinTheWheel checks the
 * wait, draws the prize, stores the turn and the unpaid prize, and only then sets the wheel
 * moving; UpdateSpin turns it, and Landed pays through the ledger and starts the label's count-up.
 * The result is fixed before the animation, so a spin cut short can still be paid later. times_ is
 * the working copy of the stored times and drives the button and the countdown.
 */
#include "game/economy/spin_wheel.h"

#include <spdlog/spdlog.h>

#include "backend/client/idempotency_key.h"
#include "engine/core/engine.h"
#include "engine/services/player_prefs.h"
#include "game/economy/lucky_draw_hooks.h"
#include "game/economy/wheel_clock.h"
#include "game/economy/wheel_model.h"
#include "game/ui/localization.h"

namespace bluff {

SpinWheel::SpinWheel() {
  try {
    Configure(CurrentWheelsConfig().luckyDraw);
  } catch (const std::exception& e) {
    // A failed configuration leaves the prize list empty, and SpinTheWheel refuses to spin until
    // Configure fills it.
    spdlog::error("lucky draw: {}", e.what());
  }
  animationCurves = {engine::Ease::OutQuart, engine::Ease::OutCubic, engine::Ease::OutQuint,
                     engine::Ease::OutCirc};
}

void SpinWheel::Configure(const LuckyDrawConfig& config) {
  prize = config.prizes;
  spinEverySeconds = config.spinEverySeconds;
}

void SpinWheel::Start() {
  spinning_ = false;
  // The test avoids a division by zero; eight prizes would give 45 degrees each.
  anglePerItem_ = prize.empty() ? 0 : 360.f / static_cast<float>(prize.size());
  if (mSpinValue) mSpinValue->SetActive(true);
  if (mSpinValueLabel) mSpinValueLabel->text = "0";
  for (std::size_t i = 0; i < prizeValue.size() && i < prize.size(); ++i)
    if (prizeValue[i]) prizeValue[i]->text = std::to_string(prize[i]);
  if (mCollectButton) mCollectButton->interactable = false;
}

void SpinWheel::ScreenShown() {
  if (mSpinValueLabel && !spinning_) mSpinValueLabel->text = "0";
  if (mCollectButton && !spinning_) mCollectButton->interactable = false;
  if (!engine::PlayerPrefs::store()) return;
  const wheel::Ticks now = wheel::ClockNow();
  times_ = stored_.Load(now);
  eligibleForCountdown_ = times_.has_value();
  // With no stored times there is no turn to wait for, so the first spin is open at once.
  SetSpinButton(!spinning_ && (!times_ || wheel::TurnTimer(Interval()).Due(*times_, now)));
  UpdateCountdown();
}

void SpinWheel::SetSpinButton(bool enabled) {
  if (mSpinButton) mSpinButton->interactable = enabled;
  if (mSpinButtonImage) mSpinButtonImage->sprite = enabled ? mSpinWheelEnabled : mSpinWheelDisabled;
}

void SpinWheel::SpinTheWheel() {
  SetSpinButton(false);
  if (spinning_ || prize.empty() || !engine::PlayerPrefs::store()) return;
  const wheel::Ticks now = wheel::ClockNow();
  // Read again from the store, because a payment stamps the stored times without touching times_.
  times_ = stored_.Load(now);
  // The button is the only way in, but the rule is checked here too: one spin per interval.
  if (times_ && !wheel::TurnTimer(Interval()).Due(*times_, now)) return;
  if (ledger_.Pending()) {  // the last prize first
    PayPendingPrize();
    return;
  }
  engine::Random& random = engine().random();
  eligibleForCountdown_ = true;
  // itemNumber_ indexes prize unchecked, so Range must leave out its upper bound; randomTime_ is
  // thus 1, 2 or 3, and the spin lasts 5, 10 or 15 seconds.
  randomTime_ = random.Range(1, 4);
  itemNumber_ = random.Range(0, static_cast<int>(prize.size()));
  wheel::TurnTimes times = times_.value_or(wheel::TurnTimes{now, now});
  wheel::TurnTimer::Take(times, now);
  times_ = times;
  stored_.Store(times);
  ledger_.Record({"lucky-draw-" + backend::NewIdempotencyKey(),
                  prize[static_cast<size_t>(itemNumber_)], itemNumber_, false});
  // One save covers both the turn and the prize, before the wheel moves. A failed save is only
  // logged and the spin goes on.
  if (!engine::PlayerPrefs::Save()) spdlog::warn("lucky draw: the spin was not saved");

  spinning_ = true;
  // Stops a count-up still running from the last prize.
  shownPrize_ = -1;
  start_ = wheelObject ? wheelObject->transform().localRotationZ : 0;
  // For a stop angle of 90 and two turns the target is 90 + 720 = 810 degrees.
  target_ = wheel::StopAngle(itemNumber_, static_cast<int>(prize.size()), 0) +
            360.f * static_cast<float>(randomTime_);
  duration_ = kSecondsPerTurn * static_cast<float>(randomTime_);
  elapsed_ = 0;
  if (!animationCurves.empty())
    curve_ = animationCurves[static_cast<size_t>(
        random.Range(0, static_cast<int>(animationCurves.size())))];
  if (mSpinValueLabel) mSpinValueLabel->text = "0";
  if (mCollectButton) mCollectButton->interactable = false;
}

void SpinWheel::Update() {
  // After every start of the scene (the table has read its balance by now).
  if (!startPaid_) {
    // Set before the call, so a prize that cannot be paid yet is not tried again on every frame.
    startPaid_ = true;
    PayPendingPrize();
  }
  const bool shown = screen && screen->activeInHierarchy();
  if (shown && !screenShown_) ScreenShown();
  screenShown_ = shown;
  UpdateCountdown();
  UpdateSpin(engine().deltaTime());
  // The minimum ends the count exactly on the prize: 120 would show 50, 100 and 120, one step per
  // frame.
  if (shownPrize_ >= 0 && shownPrize_ < wonPrize_) {
    shownPrize_ = std::min(wonPrize_, shownPrize_ + kCountStep);
    if (mSpinValueLabel) mSpinValueLabel->text = std::to_string(shownPrize_);
    if (shownPrize_ >= wonPrize_ && mCollectButton) mCollectButton->interactable = true;
  }
}

void SpinWheel::UpdateCountdown() {
  if (!differenceLabel) return;
  if (!eligibleForCountdown_ || !times_) {
    differenceLabel->text = GetLocTxt(LKeys::READY);
    return;
  }
  const wheel::Ticks now = wheel::ClockNow();
  wheel::TurnTimer::See(*times_, now);
  const wheel::TurnTimer timer(Interval());
  if (timer.Due(*times_, now)) {
    differenceLabel->text = GetLocTxt(LKeys::READY);
    // The turn has come while the screen is open: the button says so too.
    if (!spinning_ && mSpinButton && !mSpinButton->interactable) SetSpinButton(true);
    return;
  }
  const long long left = timer.SecondsLeft(*times_, now);
  // The parts are not padded with zeros: 3725 seconds left read 1:2:5.
  differenceLabel->text = std::to_string(left / 3600) + ":" + std::to_string(left / 60 % 60) + ":" +
                          std::to_string(left % 60);
}

void SpinWheel::UpdateSpin(float dt) {
  if (!spinning_) return;
  elapsed_ += dt;
  // The last frame uses exactly 1, so the wheel ends on target_ however far elapsed_ overshoots.
  const float f = elapsed_ >= duration_ ? 1.f : engine::Evaluate(curve_, elapsed_ / duration_);
  if (wheelObject) wheelObject->transform().localRotationZ = start_ + (target_ - start_) * f;
  if (elapsed_ >= duration_) Landed();
}

void SpinWheel::Landed() {
  spinning_ = false;
  // Kept within one turn, so the next spin always turns forwards.
  if (wheelObject) wheelObject->transform().localRotationZ = wheel::Normalized(target_);
  // This amount feeds only the label; the coins paid come from the ledger's record.
  wonPrize_ = prize[static_cast<size_t>(itemNumber_)];
  shownPrize_ = 0;
  if (mSpinValue) mSpinValue->SetActive(true);
  if (mSpinValueLabel) mSpinValueLabel->text = "0";
  PayPendingPrize();
}

void SpinWheel::PayPendingPrize() {
  if (!engine::PlayerPrefs::store()) return;
  const wheel::StoredTurnTimes stored = stored_;
  ledger_.PayPending([stored](const wheel::PendingPrize& won, std::function<void(bool)> done) {
    // The gift stamps "PlayDate" with the device clock; the spin's own times are kept and
    // stamped by the wheel's rule instead, so that the stamp never goes back.
    const wheel::Ticks now = wheel::ClockNow();
    wheel::TurnTimes times = stored.Load(now).value_or(wheel::TurnTimes{now, now});
    // The times must be loaded before this call, as the gift changes the stored date. done(true)
    // comes last, once the coins are in and the times are put back.
    if (!LuckyDrawHooks::GiftChips(won.coins)) {
      done(false);  // no game scene to take the coins: the prize waits for one
      return;
    }
    wheel::TurnTimer::Take(times, now);
    stored.Store(times);
    done(true);
  });
}

}  // namespace bluff
