/*
 * Maps each typed preference to one key of the engine's store, with small helpers turning booleans
 * into integers and enumerations into names. Setters change the store but do not save it; saving
 * happens at first launch, on pause and on destruction. The coins setter also raises the offline
 * balance event, after asking PlayerProfile whether the online wallet is in charge.
 */
#include "game/account/player_preference.h"

#include "engine/services/player_prefs.h"
#include "game/account/player_profile.h"

namespace bluff {
namespace {

using engine::PlayerPrefs;

bool GetBool(std::string_view key) {
  return PlayerPrefs::GetInt(key, 0) == 1;
}
void SetBool(std::string_view key, bool value) {
  PlayerPrefs::SetInt(key, value ? 1 : 0);
}

template <ListedEnum E>
E GetEnum(std::string_view key, E fallback) {
  // Text that names no member, such as one removed from the enumeration since it was stored, gives
  // the fallback.
  return EnumFromName<E>(PlayerPrefs::GetString(key, "")).value_or(fallback);
}
template <ListedEnum E>
void SetEnum(std::string_view key, E value) {
  // A value not listed in the traits stores nothing, and the earlier text stays.
  for (const auto& member : EnumTraits<E>::members)
    if (member.value == value) PlayerPrefs::SetString(key, std::string(member.name));
}

}  // namespace

std::string PlayerPreference::playerName() {
  return PlayerPrefs::GetString(kPlayerName, "Player");
}
void PlayerPreference::playerName(const std::string& value) {
  PlayerPrefs::SetString(kPlayerName, value);
}
std::string PlayerPreference::backendID() {
  return PlayerPrefs::GetString(kBackendID, "");
}
void PlayerPreference::backendID(const std::string& value) {
  PlayerPrefs::SetString(kBackendID, value);
}
int PlayerPreference::avatarIndex() {
  return PlayerPrefs::GetInt(kAvatarIndex, 0);
}
void PlayerPreference::avatarIndex(int value) {
  PlayerPrefs::SetInt(kAvatarIndex, value);
}
int PlayerPreference::coins() {
  return PlayerPrefs::GetInt(kCoins, 0);
}
void PlayerPreference::coins(int value) {
  // Read before the write, or the event would report the new balance twice. There is no test for a
  // change: setting 1000 over 1000 still raises (1000, 1000).
  const int previous = coins();
  PlayerPrefs::SetInt(kCoins, value);  // stored first, whoever listens
  // While the online wallet takes the changes it reports them itself; this copy only follows.
  if (!PlayerProfile::UsesOnlineWallet()) OnPlayerOfflineCoinsUpdatedEvent.Invoke(previous, value);
}
int PlayerPreference::playerXP() {
  return PlayerPrefs::GetInt(kPlayerXP, 0);
}
void PlayerPreference::playerXP(int value) {
  PlayerPrefs::SetInt(kPlayerXP, value);
}
int PlayerPreference::gamesPlayed() {
  return PlayerPrefs::GetInt(kGamesPlayed, 0);
}
void PlayerPreference::gamesPlayed(int value) {
  PlayerPrefs::SetInt(kGamesPlayed, value);
}
int PlayerPreference::launchCount() {
  return PlayerPrefs::GetInt(kLaunchCount, 0);
}
void PlayerPreference::launchCount(int value) {
  PlayerPrefs::SetInt(kLaunchCount, value);
}
bool PlayerPreference::didRate() {
  return GetBool(kDidRate);
}
void PlayerPreference::didRate(bool value) {
  SetBool(kDidRate, value);
}
bool PlayerPreference::defaultLangSelected() {
  return GetBool(kDefaultLangSelected);
}
void PlayerPreference::defaultLangSelected(bool value) {
  SetBool(kDefaultLangSelected, value);
}
LanguageCode PlayerPreference::defaultSelectedLangCode() {
  return GetEnum(kDefaultSelectedLangCode, LanguageCode::en);
}
void PlayerPreference::defaultSelectedLangCode(LanguageCode value) {
  SetEnum(kDefaultSelectedLangCode, value);
}
bool PlayerPreference::isSFXEnabled() {
  return GetBool(kIsSFXEnabled);
}
void PlayerPreference::isSFXEnabled(bool value) {
  SetBool(kIsSFXEnabled, value);
}
bool PlayerPreference::isMusicEnabled() {
  return GetBool(kIsMusicEnabled);
}
void PlayerPreference::isMusicEnabled(bool value) {
  SetBool(kIsMusicEnabled, value);
}
// The stored flag outlives the run; whether this run has logged in is BackendManager's
// loggedInToCurrentSession.
bool PlayerPreference::isLoggedIn() {
  return GetBool(kIsLoggedIn);
}
void PlayerPreference::isLoggedIn(bool value) {
  SetBool(kIsLoggedIn, value);
}
LoginType PlayerPreference::loginType() {
  return GetEnum(kLoginType, LoginType::None);
}
void PlayerPreference::loginType(LoginType value) {
  SetEnum(kLoginType, value);
}
bool PlayerPreference::adsRemoved() {
  return GetBool(kAdsRemoved);
}
void PlayerPreference::adsRemoved(bool value) {
  SetBool(kAdsRemoved, value);
}

bool PlayerPreference::InitialiseOnFirstLaunch() {
  if (PlayerPrefs::HasKey(kFirstLaunchMarker)) return false;
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  // The marker must follow DeleteAll, which would erase it and make every launch look like the
  // first.
  PlayerPrefs::SetInt(kFirstLaunchMarker, 1);
  // An absent boolean reads as false, so sound and music would start switched off without these
  // two writes.
  isSFXEnabled(true);
  isMusicEnabled(true);
  coins(kFirstLaunchCoins);
  avatarIndex(0);
  PlayerPrefs::Save();
  return true;
}

void PlayerPreference::SaveAll() {
  if (PlayerPrefs::store()) PlayerPrefs::Save();
}

void PlayerPreference::Awake() {
  SingletonTemplate::Awake();
  // A duplicate must not touch the store, and without a store there is nothing to initialise.
  if (instance() != this || !PlayerPrefs::store()) return;
  InitialiseOnFirstLaunch();
}

void PlayerPreference::OnApplicationPause(bool paused) {
  if (paused && instance() == this) SaveAll();
}

void PlayerPreference::OnDestroy() {
  // Tested before the base class tears down, while instance() still tells the live component from
  // a duplicate; only the live one saves.
  if (instance() == this) SaveAll();  // the app quits
  SingletonTemplate::OnDestroy();
}

}  // namespace bluff
