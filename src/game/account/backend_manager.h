#pragma once
// The game's one session with the backend (bluff-backend): the guest login with the device's
// identifier, the player information that the login returns, the session flags, and every
// backend operation the rest of the game uses. A process-wide singleton, created in the boot
// scene; it drives the client library's Service() once per frame, so every answer arrives on
// the main thread.
//
// Unless an operation says otherwise it does nothing at all (no request, no callback) while the
// device is offline (Game::isConnectedToInternet) or no login succeeded in this run.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/api/types.h"
#include "backend/client/client.h"
#include "engine/core/event.h"
#include "game/account/achievements_handler.h"
#include "game/account/backend_progress.h"
#include "game/account/game_events.h"
#include "game/account/login_type.h"
#include "game/common/singleton_template.h"
#include "game/config/achievement.h"

namespace bluff {

// Where the backend is and how patient to be with it; the app fills it from its settings before
// the boot scene creates the manager.
struct BackendConfig {
  std::string address = "http://127.0.0.1:8088";
  backend::TransportSettings transport;
  // The achievements catalogue the session's tracker counts, in display order.
  std::vector<Achievement> achievements;
};

class BackendManager : public SingletonTemplate<BackendManager> {
 public:
  // The device identifier is cut to this many characters for the login.
  static constexpr std::size_t kCustomIdLength = 30;
  // Tries of one player-data write after its first send fails (Algorithm of the write job).
  static constexpr int kWriteRetries = 5;

  using LoginComplete = void(bool success, LoginType type, bool isNewAccount,
                             const std::string& error);
  static inline thread_local engine::Event<LoginComplete> onLoginEvent;
  // True when a login's player data has been applied; false when a stored login could not be
  // renewed.
  static inline thread_local engine::Event<void(bool success)> onBackendSetupCompleteEvent;
  // The login's progress texts (localised), for the title scene's splash status line.
  static inline thread_local engine::Event<void(const std::string&)> onLoginStatusEvent;
  static inline thread_local BackendConfig config;

  // The session of this thread, or null.
  static BackendManager* Current() { return instance(); }

  bool loggedInToCurrentSession() const { return _loggedIn; }
  bool isNewAccount() const { return _isNewAccount; }
  const std::string& gameRedirectConfig() const { return _gameRedirectConfig; }
  const std::string& crossPromotionDataJSON() const { return _crossPromotionDataJSON; }
  const std::optional<std::string>& shareUrlAvailablePlatformsMessage() const {
    return _shareUrlAvailablePlatformsMessage;
  }

  // The copies of the last successful login.
  std::map<std::string, backend::api::DataRecord> completeUserData;
  std::optional<backend::api::AccountInfo> userAccountInfo;
  std::map<std::string, std::string> completeTitleData;
  std::string guestname;  // typed on the title scene's login window

  // Always allowed. Offline: the "no internet" dialog, whose answer quits the app.
  void Login(LoginType type);
  void UpdateUserTitleDisplayName(const std::string& name);
  void UpdateUserAvatarURL(const std::string& text);
  // Starts one player-data write job (retried at once up to kWriteRetries times while online);
  // `done` hears whether it was written in the end (not at all when nothing was sent).
  void UpdateUserData(const std::string& key, const std::string& value, bool isPrivate,
                      std::function<void(bool written)> done = {});
  // No request: the login's copy of the player's own data; (false, "") for a missing key.
  void GetLocalPlayerTitleData(const std::string& key,
                               const std::function<void(bool, const std::string&)>& done) const;
  // One key of any player's data (another player's private keys never come back).
  void GetPlayerTitleData(const std::string& backendID, const std::string& key,
                          std::function<void(bool, const std::string&)> done);
  // The newest news item: (true, title, body), or (false, "", "") when there is none.
  void FetchTitleNews(std::function<void(bool, const std::string&, const std::string&)> done);
  // Dropped unless a login succeeded in this run.
  void LogEvent(GameEvents event, const std::optional<EventBody>& body = std::nullopt);
  // The wallet's changes (Currency), with the same preconditions as every operation.
  void SendCurrencyChange(bool add, const backend::api::CurrencyChangeRequest& request);

  // The session's achievements tracker: loaded from the player data "achievements" after each
  // login (a fresh set saved at once when there is none), saved back there, its rewards paid
  // into the backend wallet once each.
  AchievementsHandler* achievements() const { return achievements_.get(); }
  // The backend's wallet that pays each key once (rewards, wheel prizes).
  IRewardWallet* rewardWallet() { return progress_.get(); }

  // The client library, for tests and tools; null when the address was unusable.
  backend::Client* client() { return client_.get(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  class UserDataWrite;

  bool CanCall() const;
  void LoginAsGuest();
  void OnLogin(const backend::Result<backend::api::GuestLoginResponse>& result);
  void OnLoginEvent(bool success, LoginType type, bool isNewAccount);
  void ProcessPlayerDataPayLoad(const backend::api::GuestLoginResponse& payload);
  void ReadTitleData();
  void OnBackendError(const backend::Error& error);
  void LogError(const std::string& key, const backend::Error& error);

  void LoadAchievements();

  std::unique_ptr<backend::Client> client_;
  std::unique_ptr<BackendProgress> progress_;
  engine::WeakRef<AchievementsHandler> achievements_;
  engine::Subscription loginSubscription_;
  bool _loggedIn = false;
  bool _isNewAccount = false;
  std::string _gameRedirectConfig;
  std::string _crossPromotionDataJSON;
  std::optional<std::string> _shareUrlAvailablePlatformsMessage;
  // Reused for every event; the client library copies it when the call is made.
  backend::api::EventRequest eventRequest_;
};

}  // namespace bluff
