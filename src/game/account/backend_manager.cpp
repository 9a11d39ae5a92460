// The session's life and its operations after the login (the login itself is in
// backend_login.cpp, the player-data write job in user_data_write.cpp).
#include "game/account/backend_manager.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "game/account/backend_progress.h"
#include "game/account/player_preference.h"
#include "game/account/player_profile.h"
#include "game/account/player_statistics.h"
#include "game/account/user_data_write.h"
#include "game/common/extension_utils.h"
#include "game/common/game.h"
#include "game/ui/ui_controller.h"

namespace bluff {

void BackendManager::Awake() {
  SingletonTemplate::Awake();
  // A duplicate stops here with no client and a null progress_, so its OnDestroy leaves the live
  // session's statistics object in place.
  if (instance() != this) return;
  backend::ClientSettings settings;
  settings.base_url = config.address;
  settings.transport = config.transport;
  settings.reachable = [] { return Game::isConnectedToInternet(); };
  try {
    // If the constructor throws, client_ stays null and the rest of the setup still runs: the
    // tracker exists either way, and the request methods here test client_ before using it.
    client_ = std::make_unique<backend::Client>(std::move(settings));
  } catch (const std::exception& e) {
    spdlog::error("backend: {}; playing without it", e.what());
  }
  progress_ = std::make_unique<BackendProgress>(*this);
  UsePlayerStatistics(progress_.get());
  auto* tracker = gameObject()->AddComponent<AchievementsHandler>();
  tracker->achievements = config.achievements;
  tracker->store = progress_.get();
  tracker->wallet = progress_.get();
  achievements_ = tracker;
  // Captures nothing and looks the session up at each call, so it answers false when there is none
  // instead of keeping a pointer to this manager.
  UIController::loggedInToCurrentSession = [] {
    const BackendManager* manager = Current();
    return manager && manager->loggedInToCurrentSession();
  };
}

void BackendManager::OnDestroy() {
  SingletonTemplate::OnDestroy();
  // The statistics hook and the tracker hold raw pointers into progress_, which dies with this
  // manager, so both are cleared. The comparison leaves alone a statistics object that was
  // installed in its place. The tracker is reached through a weak reference because it may be gone
  // already.
  if (progress_ && CurrentPlayerStatistics() == progress_.get()) UsePlayerStatistics(nullptr);
  if (AchievementsHandler* tracker = achievements_.get()) {
    tracker->store = nullptr;
    tracker->wallet = nullptr;
  }
}

void BackendManager::LoadAchievements() {
  AchievementsHandler* tracker = achievements_.get();
  if (!tracker) return;
  // Reads the login's copy, so completeUserData must be filled first. An entry that is present but
  // empty counts as missing and starts a new set.
  const auto stored = completeUserData.find(BackendProgress::kAchievementsKey);
  if (stored != completeUserData.end() && !stored->second.value.empty())
    tracker->LoadAchievementsData(stored->second.value);
  else
    tracker->CreateNewAchievementsData();
}

void BackendManager::OnEnable() {
  // The handler captures this, so the subscription is held only while the component is enabled.
  loginSubscription_ = onLoginEvent.Subscribe(
      [this](bool success, LoginType type, bool isNewAccount, const std::string&) {
        OnLoginEvent(success, type, isNewAccount);
      });
}

void BackendManager::OnDisable() {
  loginSubscription_ = {};
}

void BackendManager::Update() {
  if (client_) client_->Service();
}

bool BackendManager::CanCall() const {
  return client_ && _loggedIn && Game::isConnectedToInternet();
}

// The log line is written even when LogEvent drops the event for want of a login or connection.
// LogEvent ignores its own request's outcome, so a failing error report cannot lead back here.
void BackendManager::LogError(const std::string& key, const backend::Error& error) {
  spdlog::warn("backend: {} failed: {}", key, error.message);
  LogEvent(GameEvents::GameError, EventBody{key, error.message});
}

void BackendManager::UpdateUserTitleDisplayName(const std::string& name) {
  if (!CanCall()) return;
  // The local name changes only once the backend has accepted the new one; after a failure, the
  // old name stays. The name is captured by value because the answer arrives after this call has
  // returned.
  client_->SetDisplayName(name, [this, name](const backend::Result<backend::api::AccountInfo>& r) {
    if (r.ok())
      PlayerProfile::playerName(name);
    else
      LogError("UpdateUserTitleDisplayNameError", r.error);
  });
}

void BackendManager::UpdateUserAvatarURL(const std::string& text) {
  if (!CanCall()) return;
  client_->SetAvatarUrl(text, [this](const backend::Result<backend::api::AccountInfo>& r) {
    if (!r.ok()) LogError("UpdateUserAvatarURLError", r.error);
  });
}

void BackendManager::UpdateUserData(const std::string& key, const std::string& value,
                                    bool isPrivate, std::function<void(bool written)> done) {
  if (!CanCall()) return;
  UserDataWrite::Start(*client_, key, value, isPrivate, kWriteRetries, std::move(done));
}

void BackendManager::GetLocalPlayerTitleData(
    const std::string& key, const std::function<void(bool, const std::string&)>& done) const {
  const auto it = completeUserData.find(key);
  if (!done) return;
  if (it == completeUserData.end())
    done(false, "");
  else
    done(true, it->second.value);
}

void BackendManager::GetPlayerTitleData(const std::string& backendID, const std::string& key,
                                        std::function<void(bool, const std::string&)> done) {
  if (!CanCall()) return;
  client_->GetPlayerData(backendID, {key},
                         [this, key, done = std::move(done)](
                             const backend::Result<backend::api::PlayerDataResponse>& r) {
                           if (!r.ok()) LogError("GetPlayerTitleDataError", r.error);
                           // A failed answer is given the end iterator, so failure and a missing
                           // key share one path below and both report (false, "").
                           const auto it = r.ok() ? r.value.data.find(key) : r.value.data.end();
                           if (!done) return;
                           if (it == r.value.data.end())
                             done(false, "");
                           else
                             done(true, it->second.value);
                         });
}

void BackendManager::FetchTitleNews(
    std::function<void(bool, const std::string&, const std::string&)> done) {
  // Needs only the client: unlike the operations gated by CanCall, news can be requested before a
  // login.
  if (!client_) return;
  client_->GetTitleNews(
      1, [done = std::move(done)](const backend::Result<backend::api::TitleNewsResponse>& r) {
        if (!done) return;
        if (r.ok() && !r.value.news.empty())
          done(true, r.value.news.front().title, r.value.news.front().body);
        else
          done(false, "", "");
      });
}

void BackendManager::LogEvent(GameEvents event, const std::optional<EventBody>& body) {
  if (!CanCall()) return;
  eventRequest_.name = ExtensionUtils::convertToString(event);
  // The request object is reused, so the body is replaced with an empty object first; otherwise
  // the previous event's entry would be sent along. EventBody{"mode", "Online"} gives {"mode":
  // "Online"}, and no body gives {}.
  eventRequest_.body = nlohmann::json::object();
  if (body) eventRequest_.body[body->key] = body->value;
  eventRequest_.client_time = std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
  client_->WriteEvent(eventRequest_, {});  // success and failure alike are ignored
}

void BackendManager::SendCurrencyChange(bool add,
                                        const backend::api::CurrencyChangeRequest& request) {
  if (!CanCall()) return;
  // A failure is only logged: no GameError event is sent and the balance held in the game is not
  // rolled back. The amount and the idempotency key come ready-made in the request.
  auto logged = [](const backend::Result<backend::api::CurrencyChangeResponse>& r) {
    if (!r.ok()) spdlog::warn("backend: coin change not counted: {}", r.error.message);
  };
  const std::string code(Game::CurrencyCode);
  if (add)
    client_->AddCurrency(code, request, logged);
  else
    client_->SubtractCurrency(code, request, logged);
}

}  // namespace bluff
