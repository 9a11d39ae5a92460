/*
 * Drives the two rematch clocks from frame time and reports their end to the set-up through mGame.
 * Enabling resets a clock, Update moves it, and a flag (mIsRematchTimer or loadAI) lets the end
 * call go out once per enabling.
 */
#include "game/table/rematch_handlers.h"

#include <string>

#include "engine/core/engine.h"
#include "game/table/game_manager.h"
#include "game/table/table_setup.h"

namespace bluff {

void RematchTimerHandler::OnEnable() {
  onlineTimer = TableSetup::kRematchCountdown;
  mIsRematchTimer = false;
  if (!mGame || !mGame->game().IsResultDeclared()) return;  // only a result counts down
  mIsRematchTimer = true;
  if (mRematchTimerStrip) mRematchTimerStrip->SetActive(true);
  mGame->OnRematchOffered();
  if (!mGame->CoinsCoverRematch()) {
    // Stopped first, so that no later Update counts on to OnRematch.
    Stop();
    mGame->NotEnoughCoinsForRematch();
  }
}

void RematchTimerHandler::Stop() {
  mIsRematchTimer = false;
  if (mRematchTimerLabel) mRematchTimerLabel->text.clear();
  if (mRematchTimerStrip) mRematchTimerStrip->SetActive(false);
}

void RematchTimerHandler::Update() {
  if (!mIsRematchTimer || !mGame) return;
  const engine::GameObject* disconnected = mGame->game().scene().mDisconnectedDialog;
  if (disconnected && disconnected->activeInHierarchy()) return;  // the count stands still
  onlineTimer -= engine().deltaTime();
  // The cast drops the fraction: 14.98 s left reads 14.
  if (mRematchTimerLabel)
    mRematchTimerLabel->text =
        TableSetup::kRematchCountdownText + std::to_string(static_cast<int>(onlineTimer));
  if (onlineTimer >= 0) return;
  Stop();
  mGame->OnRematch();
}

// With the flag down, OnApplicationPause charges nothing to a count that is no longer running.
void RematchTimerHandler::OnDisable() {
  onlineTimer = 0;
  mIsRematchTimer = false;
}

void RematchTimerHandler::OnApplicationPause(bool paused) {
  if (paused) {
    mPauseTime = std::chrono::steady_clock::now();
    return;
  }
  // Taken off in one step; when more is gone than was left, the next Update that counts starts the
  // rematch.
  const float away =
      std::chrono::duration<float>(std::chrono::steady_clock::now() - mPauseTime).count();
  if (mIsRematchTimer) onlineTimer -= away;
}

void RematchHandler::OnEnable() {
  timer = 0;
  loadAI = false;
  if (mTimer) mTimer->text = TableSetup::FindingMatchLabel(0);
}

void RematchHandler::Update() {
  timer += engine().deltaTime();
  if (mTimer) mTimer->text = TableSetup::FindingMatchLabel(timer);
  if (timer <= TableSetup::kRematchWaitLimit || loadAI || !mGame) return;
  // Set before the call, so later frames cannot repeat it.
  loadAI = true;
  mGame->OnRematchWaitTimedOut();
}

}  // namespace bluff
