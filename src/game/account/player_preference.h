#pragma once
// The typed stored preferences of the player's data, settings and login state, each with its key
// and default (a getter returns the default when the key is absent). Booleans are stored as the
// integers 1 and 0 and read as true only for 1; enumerations by member name.
//
// It is also the process-wide component that, when it wakes, initialises the store on the first
// launch: the marker key "1" (the layout version) absent means a fresh store.
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "game/account/login_type.h"
#include "game/common/singleton_template.h"
#include "game/ui/language_code.h"

namespace bluff {

class PlayerPreference : public SingletonTemplate<PlayerPreference> {
 public:
  static constexpr std::string_view kPlayerName = "playerName";
  static constexpr std::string_view kBackendID = "backendID";
  static constexpr std::string_view kAvatarIndex = "avatarIndex";
  static constexpr std::string_view kCoins = "coins";
  static constexpr std::string_view kPlayerXP = "playerXP";
  static constexpr std::string_view kGamesPlayed = "gamesPlayed";
  static constexpr std::string_view kLaunchCount = "launchCount";
  static constexpr std::string_view kDidRate = "didRate";
  static constexpr std::string_view kDefaultLangSelected = "defaultLangSelected";
  static constexpr std::string_view kDefaultSelectedLangCode = "defaultSelectedLangCode";
  static constexpr std::string_view kIsSFXEnabled = "isSFXEnabled";
  static constexpr std::string_view kIsMusicEnabled = "isMusicEnabled";
  static constexpr std::string_view kIsLoggedIn = "isLoggedIn";
  static constexpr std::string_view kLoginType = "loginType";
  static constexpr std::string_view kAdsRemoved = "adsRemoved";
  static constexpr std::string_view kFirstLaunchMarker = "1";
  static constexpr int kFirstLaunchCoins = 1000;

  // (previous, current) whenever the stored offline balance is set while the online wallet does
  // not take the changes (an offline build, no login in this run, or the device offline).
  static inline thread_local engine::Event<void(int, int)> OnPlayerOfflineCoinsUpdatedEvent;

  static std::string playerName();
  static void playerName(const std::string& value);
  static std::string backendID();
  static void backendID(const std::string& value);
  static int avatarIndex();
  static void avatarIndex(int value);
  static int coins();
  static void coins(int value);
  static int playerXP();
  static void playerXP(int value);
  static int gamesPlayed();
  static void gamesPlayed(int value);
  static int launchCount();
  static void launchCount(int value);
  static bool didRate();
  static void didRate(bool value);
  static bool defaultLangSelected();
  static void defaultLangSelected(bool value);
  static LanguageCode defaultSelectedLangCode();
  static void defaultSelectedLangCode(LanguageCode value);
  static bool isSFXEnabled();
  static void isSFXEnabled(bool value);
  static bool isMusicEnabled();
  static void isMusicEnabled(bool value);
  static bool isLoggedIn();
  static void isLoggedIn(bool value);
  static LoginType loginType();
  static void loginType(LoginType value);
  static bool adsRemoved();
  static void adsRemoved(bool value);

  // When the marker is absent: clear the store, save, write the marker, switch sound effects and
  // music on, 1000 coins, avatar 0, save again. Returns whether it did.
  static bool InitialiseOnFirstLaunch();
  // Saves the store (the app going to the background or quitting).
  static void SaveAll();

  // The store is saved when the app goes to the background, not when it returns.
  void OnApplicationPause(bool paused) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace bluff
