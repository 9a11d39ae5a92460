/*
 * Runs a prize wheel from the button tap to the paid prize. Opening the panel loads the balance
 * and the stored turn times and starts a repeating button refresh; a tap then leads to a free,
 * video or coin turn, which all go through TurnWheel. That draws the sector and records the prize
 * in the ledger before anything moves, so the frame updates only animate towards a result already
 * fixed. _isStarted marks a running spin and _isReady permits the next one. The coin amount on
 * screen is the wheel's own copy, while the wallet is paid from the ledger.
 */
#include "game/economy/daily_reward_wheel.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "backend/client/idempotency_key.h"
#include "engine/core/engine.h"
#include "engine/services/player_prefs.h"
#include "game/account/backend_manager.h"
#include "game/account/player_profile.h"
#include "game/economy/advert_service.h"
#include "game/economy/wheel_clock.h"
#include "game/economy/wheel_model.h"
#include "game/ui/dialog_box.h"
#include "game/ui/localization.h"
#include "game/ui/sound_manager.h"

namespace bluff {
namespace {

constexpr const char* kRefreshInvoke = "RefreshTurnButtons";
constexpr float kFirstRefresh = 0.1f;
constexpr float kRefreshEvery = 2;

void PlayTap() {
  if (SoundManager* sound = SoundManager::instance())
    sound->PlayOneShot(AudioClips::ButtonTap, 1.f);
}

void SetText(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

// Into the wallet it was drawn for: the backend's by the prize's key (a repeat is counted once),
// or the device's stored balance, applied before the ledger saves.
void PayIntoWallet(const wheel::PendingPrize& prize, std::function<void(bool)> done) {
  // The prize carries the wallet kind it was drawn for, so a login or logout during the spin does
  // not redirect it.
  if (!prize.online) {
    PlayerProfile::AddCoins(prize.coins);
    done(true);
    return;
  }
  BackendManager* session = BackendManager::Current();
  IRewardWallet* wallet = session ? session->rewardWallet() : nullptr;
  if (!wallet) {
    // No session can pay now; reporting false instead of dropping the prize lets a later
    // PayPendingPrize try again.
    done(false);
    return;
  }
  wallet->PayOnce(prize.key, prize.coins, std::move(done));
}

}  // namespace

DailyRewardWheel::DailyRewardWheel() {
  try {
    Configure(CurrentWheelsConfig().daily);
  } catch (const std::exception& e) {
    // If the configuration cannot be read, Sectors stays empty and TurnWheel refuses every turn,
    // so the scene still loads.
    spdlog::error("daily wheel: {}", e.what());
  }
}

void DailyRewardWheel::Configure(const DailyWheelConfig& config) {
  // Replaces the sectors outright: labels and reward callbacks attached to the old ones are gone
  // and have to be set again after this call.
  Sectors.clear();
  for (const WheelSectorConfig& s : config.sectors)
    Sectors.push_back({nullptr, s.rewardValue, s.probability, {}});
  TurnCost = config.turnCost;
  TimerMaxHours = config.timerMaxHours;
  TimerMaxMinutes = config.timerMaxMinutes;
  TimerMaxSeconds = config.timerMaxSeconds;
  IsFreeTurnEnabled = config.isFreeTurnEnabled;
  IsPaidTurnEnabled = config.isPaidTurnEnabled;
}

void DailyRewardWheel::Awake() {
  // The login event can fire after this object is gone, so the callback holds a weak reference and
  // checks it.
  engine::WeakRef<DailyRewardWheel> self(this);
  // A prize drawn online and left unpaid goes in as soon as a session can pay it.
  loginSubscription_ = BackendManager::onBackendSetupCompleteEvent.Subscribe([self](bool ok) {
    if (DailyRewardWheel* wheel = self.get(); wheel && ok) wheel->PayPendingPrize();
  });
}

void DailyRewardWheel::Start() {
  PayPendingPrize();
}

void DailyRewardWheel::OnDestroy() {
  loginSubscription_ = {};
}

wheel::Ticks DailyRewardWheel::Interval() const {
  // The LL factors keep the sum in 64 bits; 24 hours, for instance, give 86400 seconds before the
  // scaling to ticks.
  return (TimerMaxHours * 3600LL + TimerMaxMinutes * 60LL + TimerMaxSeconds) *
         wheel::kTicksPerSecond;
}

void DailyRewardWheel::Init() {
  if (SpinCompleteAnimation) {
    SpinCompleteAnimation->Stop();
    SpinCompleteAnimation->gameObject()->SetActive(false);
  }
  // Reopening the window during a spin must not permit a second turn; the spin's own end restores
  // readiness.
  if (!_isStarted) _isReady = true;
  _currentCoinsAmount = _previousCoinsAmount = PlayerProfile::totalCoins();
  counterElapsed_.reset();
  SetText(CurrentCoinsText, std::to_string(_currentCoinsAmount));
  for (const WheelSector& sector : Sectors)
    SetText(sector.ValueTextObject, std::to_string(sector.RewardValue));
  if (IsFreeTurnEnabled) {
    const wheel::Ticks now = wheel::ClockNow();
    if (auto loaded = stored_.Load(now)) {
      times_ = *loaded;
    } else {
      // The first opening: the first free turn comes one full interval from now.
      times_ = {now, now};
      // Stored at once, so that the first interval runs on across restarts instead of beginning
      // anew at each opening.
      stored_.Store(times_);
      engine::PlayerPrefs::Save();
    }
    // Clears the availability flag, which UpdateCountdown needs: it returns early while the flag
    // is set. If the turn is due, the countdown sets the flag again in the same call.
    SetNextFreeTime();
    UpdateCountdown();
  } else if (NextTurnTimerWrapper) {
    NextTurnTimerWrapper->SetActive(false);
  }
  refreshing_ = true;
  // Init runs at each opening, so the earlier repetition is cancelled first or the refreshes would
  // pile up.
  CancelInvoke(kRefreshInvoke);
  engine::WeakRef<DailyRewardWheel> self(this);
  InvokeRepeating(kRefreshInvoke, kFirstRefresh, kRefreshEvery, [self] {
    if (DailyRewardWheel* w = self.get()) w->RefreshTurnButtons();
  });
  RefreshTurnButtons();
  PayPendingPrize();
}

void DailyRewardWheel::SetNextFreeTime() {
  const wheel::TurnTimer timer(Interval());
  _nextFreeTurnTime = timer.NextTurn(times_);
  _isFreeTurnAvailable = false;
}

bool DailyRewardWheel::freeSpinIsReady() {
  const wheel::Ticks now = wheel::ClockNow();
  // When nothing can be loaded, the answer rests on the times already in memory.
  if (auto loaded = stored_.Load(now)) times_ = *loaded;
  SetNextFreeTime();
  return wheel::TurnTimer(Interval()).Due(times_, now);
}

void DailyRewardWheel::ShowPanel() {
  _isReady = !_isStarted;
  if (showWindow) showWindow();
  Init();
}

void DailyRewardWheel::ClosePanel() {
  if (hideWindow) hideWindow();
  refreshing_ = false;
  CancelInvoke(kRefreshInvoke);
  // What the wheel has seen of the clock goes to the file with the next save.
  if (IsFreeTurnEnabled) stored_.StoreSeen(times_);
}

void DailyRewardWheel::ResetTimer() {
  // Has to come before ShowPanel, whose Init reads the stored times.
  stored_.ForgetLastTurn();
  ShowPanel();
}

// --- turns ---------------------------------------------------------------------------------------

void DailyRewardWheel::TurnWheelButtonClick() {
  PlayTap();
  // A due free turn wins over a video or coins. TurnWheel checks readiness itself, so a tap during
  // a spin does nothing here.
  if (_isFreeTurnAvailable) {
    TurnWheel(true);
    return;
  }
  if (!IsPaidTurnEnabled || !_isReady) return;
  // A ready video is used even when the balance would cover the cost; coins are the second choice.
  if (CurrentAdvertService().IsRewardedVideoReady()) {
    ShowVideoForTurn();
    return;
  }
  if (_currentCoinsAmount >= TurnCost) {
    TurnWheel(false);
    return;
  }
  engine::WeakRef<DailyRewardWheel> self(this);
  DialogBox::Show(GetLocTxt(LKeys::ALERT), GetLocTxt(LKeys::NOTENOUGHCOINS), GetLocTxt(LKeys::OK),
                  [self](bool, bool) {
                    if (DailyRewardWheel* w = self.get()) w->OfferVideoAfterRefusal();
                  });
}

void DailyRewardWheel::OfferVideoAfterRefusal() {
  // Without a ready video there is nothing to offer, so the refusal ends with the first dialog.
  if (!CurrentAdvertService().IsRewardedVideoReady()) return;
  engine::WeakRef<DailyRewardWheel> self(this);
  DialogBox::Show(GetLocTxt(LKeys::FREECOINS), GetLocTxt(LKeys::CHANCETOEARNCOINS),
                  GetLocTxt(LKeys::GET), GetLocTxt(LKeys::LATER), [self](bool yes, bool) {
                    if (DailyRewardWheel* w = self.get(); w && yes) w->ShowVideoForTurn();
                  });
}

// A video watched to the end pays for one turn.
void DailyRewardWheel::ShowVideoForTurn() {
  engine::WeakRef<DailyRewardWheel> self(this);
  CurrentAdvertService().ShowRewardedVideo([self](RewardAdCallback result) {
    if (DailyRewardWheel* w = self.get(); w && result.completed) w->TurnWheel(true);
  });
}

void DailyRewardWheel::TurnWheel(bool free) {
  if (!_isReady || _isStarted || Sectors.empty()) return;
  // One prize at a time: a new one is drawn only when the last one is in the wallet.
  if (ledger_.Pending()) {
    PayPendingPrize();
    DialogBox::ShowToastMessage(GetLocTxt(LKeys::PRIZEONITSWAY));
    return;
  }
  _currentLerpRotationTime = 0;
  // Weights are gathered in the order of Sectors, so the drawn index fits both the weights and the
  // sector's reward.
  std::vector<int> weights;
  for (const WheelSector& s : Sectors) weights.push_back(s.Probability);
  _finalSector = wheel::DrawSector(weights, engine().random().generator());
  const int count = static_cast<int>(Sectors.size());
  // With 8 sectors, sector 2 stops at 360 * 3 / 8 = 135 degrees; five whole turns make the target
  // 1935.
  _finalAngle = wheel::StopAngle(_finalSector, count, kStopOffset) + 360.f * kFullTurns;
  _isStarted = true;
  _isReady = false;
  // Taken before the cost comes off, so the coin counter runs down from the old balance.
  _previousCoinsAmount = _currentCoinsAmount;
  if (free) {
    wheel::TurnTimer::Take(times_, wheel::ClockNow());
    stored_.Store(times_);
    SetNextFreeTime();
  } else {
    _currentCoinsAmount -= TurnCost;
    PlayerProfile::SubtractCoins(TurnCost);
    ShowDelta("-" + std::to_string(TurnCost));
    StartCounter();
  }
  const bool online = PlayerProfile::UsesOnlineWallet();
  // The reward is copied into the record, so the payment doesn't depend on the sector list any
  // more. The fresh key is what lets the online wallet recognise a repeated payment of this prize.
  ledger_.Record({"daily-wheel-" + backend::NewIdempotencyKey(),
                  Sectors[static_cast<size_t>(_finalSector)].RewardValue, _finalSector, online});
  // The turn's times, its cost and its prize reach the file together, before the wheel moves.
  if (!engine::PlayerPrefs::Save()) spdlog::warn("daily wheel: the turn was not saved");
  RefreshTurnButtons();
}

void DailyRewardWheel::RewardCoins(int amount) {
  _currentCoinsAmount += amount;
  ShowDelta("+" + std::to_string(amount));
  StartCounter();
  // Pays what the ledger recorded, not `amount`, which only moves the figures on screen.
  PayPendingPrize();
}

void DailyRewardWheel::PayPendingPrize() {
  if (!engine::PlayerPrefs::store()) return;
  ledger_.PayPending(PayIntoWallet, [](const wheel::PendingPrize& prize) {
    spdlog::info("daily wheel: {} coins paid ({})", prize.coins, prize.key);
  });
}

// --- frames
// ----------------------------------------------------------------------------------------

void DailyRewardWheel::Update() {
  const float dt = engine().deltaTime();
  UpdateCountdown();
  UpdateSpin(dt);
  UpdateCounter(dt);
}

void DailyRewardWheel::UpdateCountdown() {
  if (!IsFreeTurnEnabled || _isFreeTurnAvailable) return;
  if (wheelWindow && !wheelWindow->activeInHierarchy()) return;
  const wheel::TurnTimer timer(Interval());
  const wheel::Ticks now = wheel::ClockNow();
  // The current time is noted before the due check, so that the decision takes in the latest clock
  // reading.
  wheel::TurnTimer::See(times_, now);
  if (timer.Due(times_, now)) {
    SetText(NextFreeTurnTimerText, GetLocTxt(LKeys::READY));
    _isFreeTurnAvailable = true;
    // Shows the free button at once instead of at the next repeated refresh, up to two seconds
    // later.
    RefreshTurnButtons();
    return;
  }
  const long long left = timer.SecondsLeft(times_, now);
  char text[32];
  // Hours are not wrapped at a day: 3725 seconds read 01:02:05 and 90000 read 25:00:00.
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", left / 3600, left / 60 % 60, left % 60);
  SetText(NextFreeTurnTimerText, text);
}

void DailyRewardWheel::UpdateSpin(float dt) {
  if (!_isStarted) return;
  _currentLerpRotationTime += dt;
  // Capped at 1, so a long last frame cannot carry the wheel past its target.
  const float t = std::min(_currentLerpRotationTime, kSpinSeconds) / kSpinSeconds;
  if (Circle)
    Circle->transform().localRotationZ =
        _startAngle + (_finalAngle - _startAngle) * wheel::SpinEase(t);
  if (_currentLerpRotationTime <= kSpinSeconds) return;
  // Stopped on the drawn sector.
  _isStarted = false;
  // The next spin starts from the resting angle without the five turns just made; keeping them
  // would use up the next spin's travel.
  _startAngle = wheel::Normalized(_finalAngle);
  if (Circle) Circle->transform().localRotationZ = _startAngle;
  if (SpinCompleteAnimation) {
    SpinCompleteAnimation->gameObject()->SetActive(true);
    SpinCompleteAnimation->Play("spin_complete", false);
  }
  const WheelSector& sector = Sectors[static_cast<size_t>(_finalSector)];
  if (sector.RewardCallback)
    sector.RewardCallback(sector.RewardValue);
  else
    RewardCoins(sector.RewardValue);
  engine::WeakRef<DailyRewardWheel> self(this);
  // The buttons stay disabled for two seconds after the stop, then readiness returns and they are
  // redrawn.
  Invoke("ReadyAgain", kReadyAfterStop, [self] {
    if (DailyRewardWheel* w = self.get()) {
      w->_isReady = true;
      w->RefreshTurnButtons();
    }
  });
}

void DailyRewardWheel::StartCounter() {
  counterFrom_ = _previousCoinsAmount;
  counterElapsed_ = 0.f;
}

void DailyRewardWheel::UpdateCounter(float dt) {
  // An empty value means that no count is running.
  if (!counterElapsed_) return;
  *counterElapsed_ += dt;
  if (*counterElapsed_ >= kCounterSeconds) {
    counterElapsed_.reset();
    // The settled amount becomes the start of the next count, so a prize counts up from the
    // balance left after the cost.
    _previousCoinsAmount = _currentCoinsAmount;
    SetText(CurrentCoinsText, std::to_string(_currentCoinsAmount));
    return;
  }
  // The share of the half second gone by: from 500 to 400 coins, 0.25 seconds give 0.5 and the
  // label shows 450.
  const float f = *counterElapsed_ / kCounterSeconds;
  SetText(CurrentCoinsText, std::to_string(static_cast<int>(std::floor(
                                static_cast<float>(counterFrom_) +
                                static_cast<float>(_currentCoinsAmount - counterFrom_) * f))));
}

void DailyRewardWheel::ShowDelta(const std::string& text) {
  if (!DeltaCoinsText) return;
  DeltaCoinsText->text = text;
  DeltaCoinsText->gameObject()->SetActive(true);
  engine::WeakRef<DailyRewardWheel> self(this);
  // A hide left over from an earlier amount would cut this one short, so it is cancelled and the
  // full time starts again.
  CancelInvoke("HideDelta");
  Invoke("HideDelta", kDeltaShown, [self] {
    if (DailyRewardWheel* w = self.get(); w && w->DeltaCoinsText)
      w->DeltaCoinsText->gameObject()->SetActive(false);
  });
}

// --- buttons -------------------------------------------------------------------------------------

void DailyRewardWheel::SetButton(MarloUiFramework::UIButton* button, bool shown, bool enabled,
                                 const std::string& enabledSprite,
                                 const std::string& disabledSprite) {
  if (!button) return;
  button->gameObject()->SetActive(shown);
  button->interactable = enabled;
  const auto state =
      enabled ? MarloUiFramework::ButtonState::Enabled : MarloUiFramework::ButtonState::Disabled;
  // The refresh repeats every two seconds, so the state is changed only when it differs.
  if (button->state() != state) button->ChangeButtonState(state);
  const std::string& sprite = enabled ? enabledSprite : disabledSprite;
  // An empty sprite name leaves the button's present picture alone.
  if (auto* image = button->GetComponent<engine::Image>(); image && !sprite.empty())
    image->sprite = sprite;
}

void DailyRewardWheel::RefreshTurnButtons() {
  if (_isFreeTurnAvailable) {
    SetButton(FreeTurnButton, true, _isReady, freeTurnEnabledSprite, freeTurnDisabledSprite);
    SetButton(PaidTurnButton, false, false, paidTurnEnabledSprite, paidTurnDisabledSprite);
    return;
  }
  if (!IsPaidTurnEnabled) {
    // With paid turns off, the free button stays visible but disabled while the countdown runs.
    SetButton(FreeTurnButton, true, false, freeTurnEnabledSprite, freeTurnDisabledSprite);
    SetButton(PaidTurnButton, false, false, paidTurnEnabledSprite, paidTurnDisabledSprite);
    return;
  }
  // Video readiness can change without the wheel being told, which is why the label, icon and
  // button are worked out anew on each refresh.
  const bool video = CurrentAdvertService().IsRewardedVideoReady();
  SetText(paidTurnText, video ? GetLocTxt(LKeys::VIDEO) : std::to_string(TurnCost));
  if (paidTurnButtonChildImage)
    paidTurnButtonChildImage->sprite = video ? paidTurnVideoSprite : paidTurnCoinSprite;
  // A ready video pays for the turn whatever the balance.
  const bool enabled = _isReady && !_isStarted && (video || _currentCoinsAmount >= TurnCost);
  SetButton(FreeTurnButton, false, false, freeTurnEnabledSprite, freeTurnDisabledSprite);
  SetButton(PaidTurnButton, true, enabled, paidTurnEnabledSprite, paidTurnDisabledSprite);
}

}  // namespace bluff
