#include "game/account/player_profile.h"

#include <algorithm>

#include "engine/services/player_prefs.h"
#include "game/account/player_preference.h"
#include "game/economy/user_name.h"
#include "game/ui/sound_manager.h"

namespace bluff {
namespace {

void PlayCoinJingle() {
  if (SoundManager* sound = SoundManager::instance())
    sound->PlayOneShot(AudioClips::CoinJingle, 1.f);
}

}  // namespace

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
// Until a backend session exists the stored copies are the player's values.
int PlayerProfile::playerXP() {
  return PlayerPreference::playerXP();
}
void PlayerProfile::playerXP(int xp) {
  _xp = std::max(0, xp);
  PlayerPreference::playerXP(_xp);
  onPlayerXPModifiedEvent.Invoke(_xp);
}
int PlayerProfile::gamesPlayed() {
  return PlayerPreference::gamesPlayed();
}
void PlayerProfile::gamesPlayed(int count) {
  _gamesPlayed = count;
  PlayerPreference::gamesPlayed(count);
}

int PlayerProfile::totalCoins() {
  return PlayerPreference::coins();
}
void PlayerProfile::AddCoins(int amount) {
  PlayerPreference::coins(PlayerPreference::coins() + amount);
  PlayCoinJingle();
}
void PlayerProfile::SubtractCoins(int amount) {
  PlayerPreference::coins(PlayerPreference::coins() - amount);
  PlayCoinJingle();
}

int PlayerProfile::GetCoins() {
  return engine::PlayerPrefs::GetInt(kCoinsKey, 0);
}
void PlayerProfile::SetCoins(int coins) {
  engine::PlayerPrefs::SetInt(kCoinsKey, coins);
}

}  // namespace bluff
