#pragma once
// The per-build configuration record: the game's title, the accounts of the services it uses,
// advert placements, links, avatars, computer-player profiles, chat presets, music, store and
// signing data. Loaded from assets/config/game_data/*.json (keys are the field names without the
// leading underscore); read-only while the game runs. Pictures and audio are resource paths.
//
// The signing fields are for the build tooling only: they are never logged, shown or returned.
// The two passwords are not kept in the committed file at all; they come from the environment
// (BLUFF_KEYSTORE_PASS, BLUFF_KEYALIAS_PASS), and a file that carries them is rejected.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/common/enum_traits.h"
#include "game/config/ai_player_profile.h"

namespace bluff {

enum class GameMode { Online = 0, Offline = 1 };
// Which path form the Android store's developer page uses; the member name is the path segment.
enum class BaseGoogleLink { dev = 0, developer = 1 };

template <>
struct EnumTraits<GameMode> {
  static constexpr std::array members{EnumMember{GameMode::Online, "Online"},
                                      EnumMember{GameMode::Offline, "Offline"}};
};
template <>
struct EnumTraits<BaseGoogleLink> {
  static constexpr std::array members{EnumMember{BaseGoogleLink::dev, "dev"},
                                      EnumMember{BaseGoogleLink::developer, "developer"}};
};

// Where the signing passwords come from; the process environment unless a test says otherwise.
struct SigningSecrets {
  std::string keystorePass;
  std::string keyaliasPass;
  static SigningSecrets FromEnvironment();
};

class GameData {
 public:
  // Reads and checks one configuration file; throws ConfigError naming the file and the problem.
  static GameData Load(const std::filesystem::path& file,
                       const SigningSecrets& secrets = SigningSecrets::FromEnvironment());
  static GameData FromJson(const nlohmann::json& document, const std::string& file,
                           const SigningSecrets& secrets);

  // version number of the game content
  int gameVersion() const { return _gameVersion; }
  GameMode gameMode() const { return _gameMode; }  // online build or offline-only build
  // diagnostic logging wanted
  bool useLogs() const { return _useLogs; }
  // the backend service is used
  bool useBackend() const { return _useBackend; }
  // backend title identifier
  const std::string& backendTitleID() const { return _backendTitleID; }
  // the realtime room service is used
  bool useRealtime() const { return _useRealtime; }
  // room service application identifier
  const std::string& realtimeAppID() const { return _realtimeAppID; }
  // room service chat identifier
  const std::string& realtimeChatAppID() const { return _realtimeChatAppID; }
  // the social network login is used
  bool useFacebook() const { return _useFacebook; }
  // social network application identifier
  const std::string& facebookID() const { return _facebookID; }
  // purchases are used
  bool useIAP() const { return _useIAP; }
  // advert network application id, Android
  const std::string& androidAdNetworkAppID() const { return _androidAdNetworkAppID; }
  // advert network application id, iOS
  const std::string& iosAdNetworkAppID() const { return _iosAdNetworkAppID; }
  // Android advert units
  const std::string& androidBannerID() const { return _androidBannerID; }
  const std::string& androidInterstitialID() const { return _androidInterstitialID; }
  const std::string& androidExitInterstitialID() const { return _androidExitInterstitialID; }
  const std::string& androidRewardID() const { return _androidRewardID; }
  const std::string& androidNativeAdID() const { return _androidNativeAdID; }
  // iOS advert units
  const std::string& iosBannerID() const { return _iosBannerID; }
  const std::string& iosInterstitialID() const { return _iosInterstitialID; }
  const std::string& iosRewardID() const { return _iosRewardID; }
  const std::string& iosNativeAdID() const { return _iosNativeAdID; }
  // the video advert network is used
  bool useVideoAds() const { return _useVideoAds; }
  // video advert network game ids
  const std::string& videoAdAppIDAndroid() const { return _videoAdAppIDAndroid; }
  const std::string& videoAdAppIDiOS() const { return _videoAdAppIDiOS; }
  // coins for a watched reward advert
  int rewardAdCoins() const { return _rewardAdCoins; }
  // request test adverts
  bool useTestAds() const { return _useTestAds; }
  // analytics wanted
  bool useAnalytics() const { return _useAnalytics; }
  // title and game music (audio resource path)
  const std::string& backgroundMusicClip() const { return _backgroundMusicClip; }
  // selectable avatars; an avatar index points here
  const std::vector<std::string>& guestAvatars() const { return _guestAvatars; }
  // avatars of computer substitutes online
  const std::vector<std::string>& onlineFakePlayerAvatars() const {
    return _onlineFakePlayerAvatars;
  }
  // computer players offline
  const std::vector<AIPlayerProfile>& aiPlayerProfiles() const { return _aiPlayerProfiles; }
  // computer players online
  const std::vector<AIPlayerProfile>& onlineAIPlayerProfiles() const {
    return _onlineAIPlayerProfiles;
  }
  // the table chat's preset messages
  const std::vector<std::string>& chatPresets() const { return _chatPresets; }
  // opened by the terms-of-use button
  const std::string& privacyPolicyURL() const { return _privacyPolicyURL; }
  // developer id on the Android store
  const std::string& androidDeveloperID() const { return _androidDeveloperID; }
  BaseGoogleLink baseGoogleLink() const {
    return _baseGoogleLink;
  }  // path form of the Android store's developer page
  // the app's id on the iOS store
  const std::string& iosAPPID() const { return _iosAPPID; }
  // the app's id on the desktop store
  const std::string& macAPPID() const { return _macAPPID; }
  // the game's social network page
  const std::string& facebookPageURL() const { return _facebookPageURL; }
  // display title, used in share texts
  const std::string& gameTitle() const { return _gameTitle; }
  // build identity for the store packages
  const std::string& publisherName() const { return _publisherName; }
  const std::string& bundleIdentifier() const { return _bundleIdentifier; }
  const std::string& bundleVersion() const { return _bundleVersion; }
  int bundleCode() const { return _bundleCode; }
  // app icons for the builds (picture resource paths)
  const std::string& appIcon() const { return _appIcon; }
  const std::vector<std::string>& icons() const { return _icons; }
  const std::string& androidAdaptiveIconBG() const { return _androidAdaptiveIconBG; }
  const std::string& androidAdaptiveIconForground() const { return _androidAdaptiveIconForground; }

  // Whether the build tooling has everything it needs to sign a package (tells nothing else).
  bool hasSigningConfig() const;
  // Every readable field as JSON, for diagnostics. The signing fields are not part of it.
  nlohmann::json PublicView() const;

 private:
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit);
  void Check(const std::string& file) const;

  int _gameVersion = 0;
  GameMode _gameMode = GameMode::Online;
  bool _useLogs = false;
  bool _useBackend = false;
  std::string _backendTitleID;
  bool _useRealtime = false;
  std::string _realtimeAppID;
  std::string _realtimeChatAppID;
  bool _useFacebook = false;
  std::string _facebookID;
  bool _useIAP = false;
  std::string _androidAdNetworkAppID;
  std::string _iosAdNetworkAppID;
  std::string _androidBannerID;
  std::string _androidInterstitialID;
  std::string _androidExitInterstitialID;
  std::string _androidRewardID;
  std::string _androidNativeAdID;
  std::string _iosBannerID;
  std::string _iosInterstitialID;
  std::string _iosRewardID;
  std::string _iosNativeAdID;
  bool _useVideoAds = false;
  std::string _videoAdAppIDAndroid;
  std::string _videoAdAppIDiOS;
  int _rewardAdCoins = 0;
  bool _useTestAds = false;
  bool _useAnalytics = false;
  std::string _backgroundMusicClip;
  std::vector<std::string> _guestAvatars;
  std::vector<std::string> _onlineFakePlayerAvatars;
  std::vector<AIPlayerProfile> _aiPlayerProfiles;
  std::vector<AIPlayerProfile> _onlineAIPlayerProfiles;
  std::vector<std::string> _chatPresets;
  std::string _privacyPolicyURL;
  std::string _androidDeveloperID;
  BaseGoogleLink _baseGoogleLink = BaseGoogleLink::dev;
  std::string _iosAPPID;
  std::string _macAPPID;
  std::string _facebookPageURL;
  std::string _gameTitle;
  std::string _publisherName;
  std::string _bundleIdentifier;
  std::string _bundleVersion;
  int _bundleCode = 0;
  std::string _appIcon;
  std::vector<std::string> _icons;
  std::string _androidAdaptiveIconBG;
  std::string _androidAdaptiveIconForground;
  // Signing: never logged, shown or returned.
  std::string _keystoreFileName;
  std::string _keystorePass;
  std::string _keyaliasName;
  std::string _keyaliasPass;
};

}  // namespace bluff
