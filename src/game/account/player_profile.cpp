/*
 * Gives the game one view of the player, choosing between values held for this run, the stored
 * preferences and the backend. Setters update memory and the stored copy together, so play can go
 * on from the same numbers when the connection drops. Coins go through the Currency object once a
 * balance has arrived and the device is online, and otherwise through the stored balance. The
 * in-memory values are static and last until ResetForNewRun.
 */
#include "game/account/player_profile.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <memory>

#include "engine/services/player_prefs.h"
#include "game/account/backend_manager.h"
#include "game/account/player_preference.h"
#include "game/common/game.h"
#include "game/config/game_skin_data.h"
#include "game/economy/user_name.h"
#include "game/ui/sound_manager.h"

namespace bluff {
namespace {

void PlayCoinJingle() {
  if (SoundManager* sound = SoundManager::instance())
    sound->PlayOneShot(AudioClips::CoinJingle, 1.f);
}

// Sent without a callback: with no session the value is skipped, and UpdateUserData drops it
// without a login or connection.
void WriteToBackend(std::string_view key, int value) {
  if (BackendManager* backend = BackendManager::Current())
    backend->UpdateUserData(std::string(key), std::to_string(value), /*isPrivate=*/true);
}

// The configuration's guest avatar at `index`, or "" when there is none there.
std::string GuestAvatar(int index) {
  try {
    const auto& avatars = GameSkinData::currentGameData().guestAvatars();
    if (index >= 0 && index < static_cast<int>(avatars.size()))
      return avatars[static_cast<size_t>(index)];
  } catch (const std::exception&) {
  }
  return "";
}

int AccountAvatarIndex() {
  const BackendManager* backend = BackendManager::Current();
  if (!backend || !backend->userAccountInfo) return -1;
  const std::string& text = backend->userAccountInfo->avatar_url;
  int value = -1;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  // The account's avatar text counts only if all of it is a number: "3" gives 3, while "3.png",
  // empty text or a number too large for int gives -1.
  return ec == std::errc() && at == end && !text.empty() ? value : -1;
}

}  // namespace

bool PlayerProfile::OnlineGameMode() {
  try {
    return GameSkinData::currentGameData().gameMode() == GameMode::Online;
  } catch (const std::exception&) {
    return false;  // no configuration to name a backend: nothing goes online
  }
}

bool PlayerProfile::Online() {
  return OnlineGameMode() && Game::isConnectedToInternet();
}

std::string PlayerProfile::playerName() {
  return PlayerPreference::playerName();
}
void PlayerProfile::playerName(const std::string& name) {
  const std::string accepted = UserName::Filter(name);  // stored and published only filtered
  PlayerPreference::playerName(accepted);
  onPlayerNameUpdatedEvent.Invoke(accepted);
}
std::string PlayerProfile::backendID() {
  return _backendID.empty() ? PlayerPreference::backendID() : _backendID;
}
void PlayerProfile::backendID(const std::string& id) {
  _backendID = id;
  PlayerPreference::backendID(id);
}
int PlayerProfile::guestAvatarIndex() {
  return PlayerPreference::avatarIndex();
}
void PlayerProfile::guestAvatarIndex(int index) {
  PlayerPreference::avatarIndex(index);
}

int PlayerProfile::playerXP() {
  return Online() ? _xp.value_or(PlayerPreference::playerXP()) : PlayerPreference::playerXP();
}
void PlayerProfile::playerXP(int xp) {
  // Clamped first, so -5 is kept, sent, stored and announced as 0. The event comes last, when a
  // listener reading playerXP() already gets the new value.
  _xp = std::max(0, xp);
  if (Online()) WriteToBackend(Game::PlayerXPKey, *_xp);
  PlayerPreference::playerXP(*_xp);
  onPlayerXPModifiedEvent.Invoke(*_xp);
}

// An online build reads its in-memory count even while the device is offline.
int PlayerProfile::gamesPlayed() {
  return OnlineGameMode() ? _gamesPlayed.value_or(PlayerPreference::gamesPlayed())
                          : PlayerPreference::gamesPlayed();
}
void PlayerProfile::gamesPlayed(int count) {
  _gamesPlayed = count;
  if (Online()) WriteToBackend(Game::GamesPlayedKey, count);
  PlayerPreference::gamesPlayed(count);
}

bool PlayerProfile::UsesOnlineWallet() {
  return _currency.has_value() && Online();
}

int PlayerProfile::totalCoins() {
  return UsesOnlineWallet() ? _currency->totalCoins() : PlayerPreference::coins();
}

void PlayerProfile::InitCurrency(int balance) {
  _currency.reset();
  // The callback looks the session up at each change, so the wallet does not depend on the manager
  // that was current when it was made.
  _currency.emplace(balance, [](bool add, const backend::api::CurrencyChangeRequest& request) {
    if (BackendManager* backend = BackendManager::Current())
      backend->SendCurrencyChange(add, request);
  });
  // Stored after the wallet exists, so that while online the setter finds it in charge and raises
  // no offline event.
  PlayerPreference::coins(_currency->totalCoins());
}

void PlayerProfile::ApplyBackendBalance(int balance) {
  if (!_currency) {
    InitCurrency(balance);
    return;
  }
  // The balance is a total, not an amount to add. The jingle plays only on a rise: 1000 to 1050
  // sounds, while a repeated answer of 1050 is silent. The first balance just creates the wallet,
  // without a sound.
  const int previous = _currency->totalCoins();
  _currency->Adopt(balance);
  PlayerPreference::coins(_currency->totalCoins());
  if (_currency->totalCoins() > previous) PlayCoinJingle();
}

void PlayerProfile::AddCoins(int amount) {
  if (UsesOnlineWallet()) {
    PlayerPreference::coins(_currency->AddCoins(amount));  // the event, then the sound
    PlayCoinJingle();
    return;
  }
  // Offline the stored balance is the only one changed: 1000 plus 50 stores 1050, and the setter
  // raises (1000, 1050).
  PlayerPreference::coins(PlayerPreference::coins() + amount);
  PlayCoinJingle();
}

void PlayerProfile::SubtractCoins(int amount) {
  PlayCoinJingle();  // taking: the sound, then the event
  if (UsesOnlineWallet())
    PlayerPreference::coins(_currency->SubtractCoins(amount));
  else
    PlayerPreference::coins(PlayerPreference::coins() - amount);
}

engine::Subscription PlayerProfile::SubscribeCoinEvents(std::function<void(int, int)> handler) {
  // Joins both coin events under one handle. The stored setter is silent while the online wallet
  // is in use, so a change is not reported twice. Shared pointers let copies of the closure
  // release the same two subscriptions.
  auto online = std::make_shared<engine::Subscription>(
      Currency::OnPlayerCoinsUpdatedEvent.Subscribe(handler));
  auto offline = std::make_shared<engine::Subscription>(
      PlayerPreference::OnPlayerOfflineCoinsUpdatedEvent.Subscribe(std::move(handler)));
  return engine::Subscription([online, offline] {
    online->Reset();
    offline->Reset();
  });
}

void PlayerProfile::GetLocalPlayerProfileImage(
    const std::function<void(const std::string&)>& done) {
  if (!done) return;
  if (!OnlineGameMode()) {
    done(GuestAvatar(PlayerPreference::avatarIndex()));
    return;
  }
  // With any other login type, done is not called at all.
  if (PlayerPreference::loginType() != LoginType::Guest) return;
  const BackendManager* backend = BackendManager::Current();
  // A negative stored index means the avatar is taken from the account. A valid one is stored, so
  // the next call uses it directly; with none, GuestAvatar(-1) gives "".
  if (PlayerPreference::avatarIndex() < 0 && backend && backend->loggedInToCurrentSession()) {
    const int index = AccountAvatarIndex();
    if (index >= 0) PlayerPreference::avatarIndex(index);
    done(GuestAvatar(index));
    return;
  }
  done(GuestAvatar(PlayerPreference::avatarIndex()));
}

int PlayerProfile::GetCoins() {
  return engine::PlayerPrefs::GetInt(kCoinsKey, 0);
}
void PlayerProfile::SetCoins(int coins) {
  engine::PlayerPrefs::SetInt(kCoinsKey, coins);
}

// Clears only the values in memory. The stored preferences remain and the getters fall back to
// them until new values arrive.
void PlayerProfile::ResetForNewRun() {
  _backendID.clear();
  _xp.reset();
  _gamesPlayed.reset();
  _currency.reset();
}

}  // namespace bluff
