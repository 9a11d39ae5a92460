#pragma once
// The two clocks of the rematch. RematchTimerHandler lives on the result screen and counts the
// 15 s down to the rematch ("New match starts in 14"), standing still while the disconnected
// dialog is up; it sends a player whose coins no longer cover the stake away instead.
// RematchHandler lives on the waiting-for-rematch screen and shows the time waited (mm:ss); after
// 20 s it hands over to the set-up's fallback once.
#include <chrono>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace bluff {

class TableSetup;

class RematchTimerHandler : public engine::Behaviour {
 public:
  TableSetup* mGame = nullptr;  // the table's set-up
  engine::Text* mRematchTimerLabel = nullptr;
  engine::GameObject* mRematchTimerStrip = nullptr;  // behind the label, up while it counts
  bool mIsRematchTimer = false;
  float onlineTimer = 0;  // seconds left

  // The app goes to the background and comes back: the time away counts against the countdown.
  // (The room's side, the master handed on and a room lost meanwhile, is the network's.)
  void OnApplicationPause(bool paused) override;
  std::chrono::steady_clock::time_point mPauseTime{};

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Stop();  // the count ends (or never begins): its line goes
};

class RematchHandler : public engine::Behaviour {
 public:
  TableSetup* mGame = nullptr;
  engine::Text* mTimer = nullptr;
  float timer = 0;      // seconds waited
  bool loadAI = false;  // the fallback has run

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace bluff
