// The scene's balance labels and gifts, the local profile and the avatars, the advert hooks (the
// reward video and its coins, the interstitial) and the lucky draw.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <vector>

#include "engine/core/engine.h"
#include "engine/services/player_prefs.h"
#include "game/account/player_profile.h"
#include "game/config/game_skin_data.h"
#include "game/economy/advert_service.h"
#include "game/table/game_manager.h"
#include "game/table/table_panels.h"
#include "game/table/table_setup.h"
#include "game/ui/dialog_box.h"

namespace bluff {
namespace {

// Guards the saved profile and preferences. Without a store, coins and names change only in the
// running game and its labels.
bool HasStore() {
  return engine::PlayerPrefs::store() != nullptr;
}

// The configuration's avatars, or none when this process has no configuration to read.
const std::vector<std::string>* ConfiguredAvatars() {
  try {
    // The pointer refers to the configuration's own list, so callers use it at once and do not
    // keep it.
    return &GameSkinData::currentGameData().guestAvatars();
  } catch (const std::exception&) {
    return nullptr;
  }
}

constexpr int kDefaultAvatarCount = 16;

std::string NowAsText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // In the C locale the text takes 22 characters: ten of date, eight of time, two for AM or PM and
  // two spaces. That fits the buffer with its closing null.
  std::strftime(text, sizeof text, "%m/%d/%Y %I:%M:%S %p", &local);
  return text;
}

}  // namespace

// With a configured list, an index outside it falls back to the first avatar. Without one, only
// negative indexes are corrected and the name is built from the number: 7 gives
// "Avatars/avatar_07" and -1 gives "Avatars/avatar_00".
std::string TableSetup::AvatarSprite(int index) {
  if (const auto* avatars = ConfiguredAvatars(); avatars && !avatars->empty()) {
    if (index < 0 || index >= static_cast<int>(avatars->size())) index = 0;
    return (*avatars)[static_cast<size_t>(index)];
  }
  char name[32];
  std::snprintf(name, sizeof name, "Avatars/avatar_%02d", index < 0 ? 0 : index);
  return name;
}

int TableSetup::AvatarCount() {
  const auto* avatars = ConfiguredAvatars();
  return avatars && !avatars->empty() ? static_cast<int>(avatars->size()) : kDefaultAvatarCount;
}

// --- coins and profile -----------------------------------------------------------------------

void TableSetup::RefreshCoinLabels() {
  for (engine::Text* label : mPanels.mCoinLabels)
    if (label) label->text = std::to_string(mGame.GetCoins());
}

// The game's balance changes first, and the label and the store then copy it. Without a store the
// gift still counts in the running game, but neither the balance nor the time is saved.
void TableSetup::GiftChips(int coins) {
  mGame.SetCoins(mGame.GetCoins() + coins);
  if (mPanels.mCoinLabels[0]) mPanels.mCoinLabels[0]->text = std::to_string(mGame.GetCoins());
  if (!HasStore()) return;
  PlayerProfile::SetCoins(mGame.GetCoins());
  engine::PlayerPrefs::SetString(kPlayDateKey, NowAsText());
}

void TableSetup::LoadLocalInformation() {
  const TableScene& scene = mGame.scene();
  if (HasStore()) {
    if (scene.mProfileSprites[0])
      scene.mProfileSprites[0]->sprite = AvatarSprite(PlayerProfile::guestAvatarIndex());
    if (scene.mProfileNames[0]) scene.mProfileNames[0]->text = PlayerProfile::playerName();
  }
  // In this mode the other three seats keep the names and pictures they already have; the loop
  // below would overwrite them with guests.
  if (mGame.IsFakeMultiplayer() && mGame.IsOnline()) return;
  engine::Random& random = engine().random();
  // Starts at 1 because position 0 is the local player, filled in above.
  for (size_t i = 1; i < 4; ++i) {
    if (scene.mProfileNames[i]) scene.mProfileNames[i]->text = kGuestName;
    if (scene.mProfileSprites[i])
      scene.mProfileSprites[i]->sprite = AvatarSprite(random.Range(0, AvatarCount()));
  }
}

void TableSetup::LoadProfile() {
  if (!HasStore()) return;
  // The saved name marks an existing profile. On a first run SetProfileDetails stores the guest
  // name with avatar 0, so later loads find the key and take the path below.
  if (!engine::PlayerPrefs::HasKey(kNameKey)) {
    SetProfileDetails(0, kGuestName);
    return;
  }
  SetProfileDetails(engine::PlayerPrefs::GetInt(kPhotoIDKey, 0),
                    engine::PlayerPrefs::GetString(kNameKey, kGuestName));
}

// Saves the profile and updates the local player's seat together, so the two agree. Without a
// store only the seat changes.
void TableSetup::SetProfileDetails(int avatarIndex, const std::string& name) {
  if (HasStore()) {
    engine::PlayerPrefs::SetInt(kPhotoIDKey, avatarIndex);
    engine::PlayerPrefs::SetString(kNameKey, name);
  }
  const TableScene& scene = mGame.scene();
  if (scene.mProfileSprites[0]) scene.mProfileSprites[0]->sprite = AvatarSprite(avatarIndex);
  if (scene.mProfileNames[0]) scene.mProfileNames[0]->text = name;
}

void TableSetup::OnEditProfile() {
  mScreenID = ScreenID::Profile;
  SlideIn(mPanels.mProfileWindow, kPanelAbove);
}

void TableSetup::OnProfileSet() {
  HideWindow(mPanels.mProfileWindow);
  mScreenID = ScreenID::TableSettings;
}

// --- adverts, rewards and the lucky draw -------------------------------------------------------

void TableSetup::OnShowRewardVideo() {
  // The video can end after the scene is gone, so the callback holds a weak reference. A completed
  // video only opens the reward window; the coins are added when CloseRewardedCoins finishes.
  engine::WeakRef<TableSetup> weak(this);
  CurrentAdvertService().ShowRewardedVideo([weak](RewardAdCallback result) {
    if (TableSetup* setup = weak.get(); setup && result.completed) setup->DisplayRewardedCoins();
  });
}

void TableSetup::OnRewardVideoAvailable() {
  if (mPanels.mFreeCoinsButton) mPanels.mFreeCoinsButton->interactable = true;
}

void TableSetup::OnRewardFailedToLoad() {
  if (mPanels.mFreeCoinsButton) mPanels.mFreeCoinsButton->interactable = false;
}

void TableSetup::OnRewardedCoins(int /*coins*/) {
  DisplayRewardedCoins();  // the scene's reward is fixed, whatever the advert reports
}

void TableSetup::DisplayRewardedCoins() {
  SlideIn(mPanels.mRewardCoinsWindow, kPanelAbove);
  mScreenID = ScreenID::RewardCoins;
}

void TableSetup::CloseRewardedCoins() {
  // Closing pays the reward, so a call with no open window must stop here or it would give coins
  // for nothing.
  if (!mPanels.mRewardCoinsWindow || !mPanels.mRewardCoinsWindow->activeSelf()) return;
  engine::WeakRef<TableSetup> weak(this);
  // The coins are added once the window has slid out. The order inside matters: the game's balance
  // first, then the store and the labels, which both read it.
  SlideOutThen(mPanels.mRewardCoinsWindow, kPanelTween, [weak] {
    TableSetup* setup = weak.get();
    if (!setup) return;
    GameManager& game = setup->game();
    game.SetCoins(game.GetCoins() + kRewardVideoCoins);
    if (HasStore()) PlayerProfile::SetCoins(game.GetCoins());
    setup->RefreshCoinLabels();
    HideWindow(setup->panels().mRewardCoinsWindow);
  });
}

void TableSetup::OnShowInterstitial() {
  DialogBox::ShowLoadingScreen("Loading Ad");
  // The loading screen is taken down whatever result the advert reports, so a failed one does not
  // leave it covering the game.
  CurrentAdvertService().ShowInterstitial([](bool) { DialogBox::HideLoadingScreen(); });
}

void TableSetup::OnLuckyDraw() {
  mScreenID = ScreenID::LuckyDraw;
  SlideIn(mPanels.mLuckyDrawWindow, kPanelAbove);
}

void TableSetup::CloseLuckyDraw() {
  HideWindow(mPanels.mLuckyDrawWindow);
}

}  // namespace bluff
