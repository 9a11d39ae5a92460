// The login: the guest login with the device's identifier, the session flags it sets, applying
// the player information it returns, and what a failed login leads to.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/services/platform_services.h"
#include "game/account/backend_manager.h"
#include "game/account/player_preference.h"
#include "game/account/player_profile.h"
#include "game/common/extension_utils.h"
#include "game/common/game.h"
#include "game/ui/dialog_box.h"
#include "game/ui/localization.h"

namespace bluff {
namespace {

// The whole text as a decimal integer, or nothing.
std::optional<int> ParseDecimal(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character that does not fit, so "12a" fails the end check; " 12"
  // and "+12" fail at once, a value too big for int sets ec, and "-1" is accepted.
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}

// Without a platform the result is empty, which LoginAsGuest treats as a failed login.
std::string DeviceIdentifier() {
  engine::PlatformServices* platform = engine::CurrentPlatformOrNull();
  std::string id = platform ? platform->DeviceUniqueId() : std::string();
  if (id.size() > BackendManager::kCustomIdLength) id.resize(BackendManager::kCustomIdLength);
  return id;
}

}  // namespace

void BackendManager::Login(LoginType type) {
  // Offline, no login is tried, and closing the dialog by any button asks the engine to quit. The
  // engine is looked up when the dialog closes, since it may be gone by then.
  if (!Game::isConnectedToInternet()) {
    DialogBox::Show(GetLocTxt(LKeys::NONET), GetLocTxt(LKeys::CHECKCONNECTION),
                    GetLocTxt(LKeys::OK), [](bool, bool) {
                      if (engine::Engine* engine = engine::Engine::Current()) engine->RequestQuit();
                    });
    return;
  }
  // Other login types do nothing here.
  if (type == LoginType::Guest) LoginAsGuest();
}

void BackendManager::LoginAsGuest() {
  onLoginStatusEvent.Invoke(GetLocTxt(LKeys::LOGGINGIN));
  backend::api::GuestLoginRequest request;
  request.custom_id = DeviceIdentifier();
  request.create_account = true;
  // With no client or no identifier, a failed result is built and sent through OnLogin, so
  // listeners get the same failure event as for a login the backend refused.
  if (!client_ || request.custom_id.empty()) {
    backend::Error error;
    error.kind = backend::ErrorKind::kTransport;
    error.message = client_ ? "this device has no identifier" : "no backend address";
    backend::Result<backend::api::GuestLoginResponse> failed;
    failed.error = error;
    OnLogin(failed);
    return;
  }
  client_->LoginAsGuest(
      request,
      [this](const backend::Result<backend::api::GuestLoginResponse>& result) { OnLogin(result); });
}

void BackendManager::OnLogin(const backend::Result<backend::api::GuestLoginResponse>& result) {
  if (!result.ok()) {
    spdlog::warn("backend: login failed: {}", result.error.message);
    // Listeners hear of the failure before OnBackendError decides whether to show a dialog.
    onLoginEvent.Invoke(false, LoginType::None, false, result.error.message);
    OnBackendError(result.error);
    return;
  }
  const backend::api::GuestLoginResponse& payload = result.value;
  spdlog::info("backend: logged in as {}{}", payload.account.player_id,
               payload.new_account ? " (new account)" : "");
  // The id and login type are set before the event, so its listeners can already read them; the
  // player data is applied only after the event.
  PlayerProfile::backendID(payload.account.player_id);
  PlayerPreference::loginType(LoginType::Guest);
  onLoginEvent.Invoke(true, LoginType::Guest, payload.new_account, "");
  UpdateUserTitleDisplayName(PlayerPreference::playerName());
  // An index of -1 means no avatar is chosen on this device. A chosen one is sent to the backend
  // here; otherwise ProcessPlayerDataPayLoad takes the account's.
  if (PlayerPreference::avatarIndex() != -1)
    UpdateUserAvatarURL(std::to_string(PlayerPreference::avatarIndex()));
  ProcessPlayerDataPayLoad(payload);
}

void BackendManager::OnLoginEvent(bool success, LoginType type, bool isNewAccount) {
  // A failure changes only this flag. The isLoggedIn preference keeps its earlier value, and
  // OnBackendError goes by that one.
  _loggedIn = success;
  if (!success) return;
  LogEvent(GameEvents::Login, EventBody{"loginType", ExtensionUtils::convertToString(type)});
  PlayerPreference::loginType(type);
  PlayerPreference::isLoggedIn(true);
  _isNewAccount = isNewAccount;
  onLoginStatusEvent.Invoke(GetLocTxt(LKeys::FETCHINGUSERDATA));
}

void BackendManager::ProcessPlayerDataPayLoad(const backend::api::GuestLoginResponse& payload) {
  const auto coins = payload.currencies.find(std::string(Game::CurrencyCode));
  // A missing currency counts as 0. The 64-bit balance is then clamped to what an int holds: -5
  // becomes 0 and 3000000000 becomes 2147483647.
  const auto balance = coins == payload.currencies.end() ? 0 : coins->second;
  PlayerProfile::InitCurrency(
      static_cast<int>(std::clamp<std::int64_t>(balance, 0, std::int64_t{INT32_MAX})));

  // These copies come first because the XP lookup and ReadTitleData below read the members, not
  // the payload.
  completeUserData = payload.player_data;
  userAccountInfo = payload.account;
  completeTitleData = payload.title_data;

  if (PlayerPreference::avatarIndex() == -1) {
    // The avatar field holds the index as text: "7" gives 7, while an empty or non-numeric value
    // gives -1.
    PlayerProfile::guestAvatarIndex(ParseDecimal(payload.account.avatar_url).value_or(-1));
    if (PlayerPreference::loginType() == LoginType::Guest)
      UpdateUserAvatarURL(std::to_string(PlayerPreference::avatarIndex()));
  }

  // An account without an XP entry gets "0" written to the backend. An entry that is not a number
  // counts as 0 in the profile, but its stored text is not rewritten here.
  const auto xp = completeUserData.find(std::string(Game::PlayerXPKey));
  if (xp != completeUserData.end())
    PlayerProfile::playerXP(ParseDecimal(xp->second.value).value_or(0));
  else
    UpdateUserData(std::string(Game::PlayerXPKey), "0", true);

  // Title data and achievements are handled before the event that reports setup as complete, so
  // its listeners run after both.
  ReadTitleData();
  LoadAchievements();
  onBackendSetupCompleteEvent.Invoke(true);
}

void BackendManager::ReadTitleData() {
  // A missing key and an empty document look the same to the code below.
  auto text = [&](const char* key) {
    const auto it = completeTitleData.find(key);
    return it == completeTitleData.end() ? std::string() : it->second;
  };
  _crossPromotionDataJSON = text("crosspromotiondata");
  _gameRedirectConfig = text("gameredirectconfig");
  // Cleared first, so that a message from an earlier login does not survive when the new document
  // is missing or unusable.
  _shareUrlAvailablePlatformsMessage.reset();
  // The share message is kept only when the document is there and reads.
  const std::string share = text("shareurl");
  if (share.empty()) return;
  // Text that does not parse gives a discarded value, which is not an object, so the check below
  // covers that case too.
  const auto doc = nlohmann::json::parse(share, nullptr, /*allow_exceptions=*/false);
  if (doc.is_object() && doc.contains("message") && doc["message"].is_string())
    _shareUrlAvailablePlatformsMessage = doc["message"].get<std::string>();
  else
    spdlog::warn("backend: title data \"shareurl\" has no \"message\" text; ignored");
}

void BackendManager::OnBackendError(const backend::Error& error) {
  // With the preference set by an earlier login, listeners are told that setup failed and no
  // dialog appears. Without it, only an unavailable service brings up the dialog, and other errors
  // end here.
  if (PlayerPreference::isLoggedIn()) {
    onBackendSetupCompleteEvent.Invoke(false);
    return;
  }
  if (!error.ServiceUnavailable()) return;
  if (DialogBox::showingLoadingScreen()) DialogBox::HideLoadingScreen();
  DialogBox::Show(GetLocTxt(LKeys::NETWORKERROR), GetLocTxt(LKeys::CONNECTFAILED),
                  GetLocTxt(LKeys::OK));
}

}  // namespace bluff
