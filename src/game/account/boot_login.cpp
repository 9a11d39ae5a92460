/*
 * Runs the login at startup and then calls the continuation once, whatever the outcome. A failed
 * login, the setup event or the deadline each lead to Finish, and the first to arrive wins. A
 * successful login alone does not finish, because the player data is applied only by the setup
 * event.
 */
#include "game/account/boot_login.h"

#include <spdlog/spdlog.h>

#include <charconv>

#include "game/account/backend_manager.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"

namespace bluff {

void BootLogin::Start() {
  BackendManager* backend = BackendManager::Current();
  if (!backend || !PlayerProfile::Online()) {
    spdlog::info("backend: offline; playing with the stored values");
    Finish();
    return;
  }
  waiting_ = true;
  deadline_ = std::chrono::steady_clock::now() + kWaitLimit;
  // Subscribed before Login is called, so that an event raised during the call is heard too.
  login_ = BackendManager::onLoginEvent.Subscribe(
      [this](bool success, LoginType, bool, const std::string&) {
        if (!success) Finish();
      });
  setup_ = BackendManager::onBackendSetupCompleteEvent.Subscribe([this](bool success) {
    if (success) SetupGameSpecificStats();
    Finish();
  });
  backend->Login(LoginType::Guest);
}

void BootLogin::Update() {
  if (waiting_ && std::chrono::steady_clock::now() > deadline_) {
    spdlog::warn("backend: no answer to the login; playing with the stored values");
    Finish();
  }
}

void BootLogin::Finish() {
  if (!then_) return;
  waiting_ = false;
  login_ = {};
  setup_ = {};
  // The member is emptied before the call, so a later or nested Finish returns at once. The
  // continuation runs last, after which no member is touched.
  auto then = std::move(then_);
  then_ = nullptr;
  then();
}

// The backend's count of matches started, or "0" written back when it has none.
void BootLogin::SetupGameSpecificStats() {
  BackendManager* backend = BackendManager::Current();
  if (!backend) return;
  backend->GetLocalPlayerTitleData(
      std::string(Game::GamesPlayedKey), [](bool found, const std::string& value) {
        if (found) {
          int count = 0;
          std::from_chars(value.data(), value.data() + value.size(), count);
          PlayerProfile::gamesPlayed(count);
        } else {
          PlayerProfile::gamesPlayed(0);  // online, the setter writes "0" back
        }
      });
}

}  // namespace bluff
