#pragma once
// The daily-reward wheel of the title scene's DailyRewardWindow. A free turn comes each time the
// configured interval has run out (turn_timer.h: setting the clock back never brings it early);
// otherwise a turn costs coins or a watched reward video. A turn draws its sector by weight,
// saves the prize (wheel_prize_ledger.h) together with the turn's times and cost, and only then
// spins: four seconds of easing onto the drawn sector, five whole turns on. The prize goes into
// the wallet exactly once, through the backend's wallet by the prize's own key when it was drawn
// online; a prize left unpaid (the app closed during the spin, the backend out of reach) is paid
// when the title scene starts again or the next login completes.
//
// The scene builder (scenes/daily_reward_window.cpp) makes the objects and sets the fields.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/vector_animation.h"
#include "game/config/wheel_config.h"
#include "game/economy/stored_turn_times.h"
#include "game/economy/wheel_prize_ledger.h"
#include "game/ui/ui_button.h"

namespace bluff {

struct WheelSector {
  engine::Text* ValueTextObject = nullptr;  // may be absent
  int RewardValue = 100;
  int Probability = 100;
  std::function<void(int)> RewardCallback;  // run when the wheel stops here; RewardCoins
};

class DailyRewardWheel : public engine::Behaviour {
 public:
  static constexpr const char* kLastFreeTurnKey = "LastFreeTurnTimeTicks";
  static constexpr const char* kLastSeenKey = "LastFreeTurnSeenTicks";
  static constexpr const char* kPendingPrizeKey = "DailyWheelPendingPrize";
  static constexpr float kSpinSeconds = 4;
  static constexpr float kReadyAfterStop = 2;
  static constexpr float kDeltaShown = 1.5f;
  static constexpr float kCounterSeconds = 0.5f;
  static constexpr float kFullTurns = 5;
  static constexpr int kStopOffset = 1;  // sector i stops at 360 (i + 1) / N degrees

  DailyRewardWheel();

  // Settings (the scene's), from the configuration by default.
  std::vector<WheelSector> Sectors;
  int TurnCost = 0;
  int TimerMaxHours = 24, TimerMaxMinutes = 0, TimerMaxSeconds = 0;
  bool IsFreeTurnEnabled = true;
  bool IsPaidTurnEnabled = true;
  engine::GameObject* Circle = nullptr;
  MarloUiFramework::UIButton* FreeTurnButton = nullptr;
  MarloUiFramework::UIButton* PaidTurnButton = nullptr;
  std::string freeTurnEnabledSprite, freeTurnDisabledSprite;
  std::string paidTurnEnabledSprite, paidTurnDisabledSprite;
  engine::Text* paidTurnText = nullptr;
  engine::Image* paidTurnButtonChildImage = nullptr;
  std::string paidTurnVideoSprite, paidTurnCoinSprite;
  engine::Text* CurrentCoinsText = nullptr;
  engine::Text* DeltaCoinsText = nullptr;
  engine::Text* NextFreeTurnTimerText = nullptr;
  engine::GameObject* NextTurnTimerWrapper = nullptr;
  engine::GameObject* wheelWindow = nullptr;
  engine::VectorAnimation* SpinCompleteAnimation = nullptr;
  // Shows and hides DailyRewardWindow (the title controller's window calls).
  std::function<void()> showWindow, hideWindow;

  // Takes the configured sectors, cost, interval and switches.
  void Configure(const DailyWheelConfig& config);

  void Init();
  void TurnWheelButtonClick();
  void TurnWheelForFree() { TurnWheel(true); }
  void TurnWheelForCoins() { TurnWheel(false); }
  void RewardCoins(int amount);
  void ShowPanel();
  void ClosePanel();
  void ResetTimer();
  bool freeSpinIsReady();

  // For the window's checks and tests.
  bool isSpinning() const { return _isStarted; }
  bool isReady() const { return _isReady; }
  bool isFreeTurnAvailable() const { return _isFreeTurnAvailable; }
  int finalSector() const { return _finalSector; }
  float finalAngle() const { return _finalAngle; }
  int shownCoins() const { return _currentCoinsAmount; }
  // Pays a prize left unpaid by an earlier turn or run (also done at start and after logins).
  void PayPendingPrize();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void TurnWheel(bool free);
  void SetNextFreeTime();
  void RefreshTurnButtons();
  void UpdateCountdown();
  void UpdateSpin(float dt);
  void UpdateCounter(float dt);
  void StartCounter();
  void ShowDelta(const std::string& text);
  void OfferVideoAfterRefusal();
  void ShowVideoForTurn();
  wheel::Ticks Interval() const;
  static void SetButton(MarloUiFramework::UIButton* button, bool shown, bool enabled,
                        const std::string& enabledSprite, const std::string& disabledSprite);

  bool _isStarted = false;
  bool _isReady = false;
  float _startAngle = 0;
  float _finalAngle = 0;
  float _currentLerpRotationTime = 0;
  int _currentCoinsAmount = 0;
  int _previousCoinsAmount = 0;
  wheel::Ticks _nextFreeTurnTime = 0;
  bool _isFreeTurnAvailable = false;
  int _finalSector = 0;
  bool refreshing_ = false;
  std::optional<float> counterElapsed_;
  int counterFrom_ = 0;

  wheel::StoredTurnTimes stored_{kLastFreeTurnKey, kLastSeenKey,
                                 wheel::StoredTurnTimes::Form::Ticks};
  wheel::TurnTimes times_;
  wheel::WheelPrizeLedger ledger_{kPendingPrizeKey};
  engine::Subscription loginSubscription_;
};

}  // namespace bluff
