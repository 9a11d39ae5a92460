/*
 * Loads a GameData record from JSON, checks it, and writes its readable fields back out as JSON
 * for diagnostics. Load parses the file and passes it to FromJson, which fills the members through
 * Fields, reads the signing names separately, adds the passwords from SigningSecrets and finishes
 * with Check. PublicView walks the same Fields list, so the loaded and the shown fields stay in
 * step while the signing members stay out. Problems are thrown as ConfigError, so a caller never
 * receives a record that failed its checks.
 */
#include "game/config/game_data.h"

#include <cstdlib>
#include <type_traits>

#include "game/common/extension_utils.h"
#include "game/config/field_reader.h"

namespace bluff {
namespace {

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one give the same result, which hasSigningConfig counts as
  // missing.
  return value ? value : "";
}

template <class T>
constexpr bool kIsProfileList = std::is_same_v<T, std::vector<AIPlayerProfile>>;

nlohmann::json ProfilesJson(const std::vector<AIPlayerProfile>& profiles) {
  // Starting from an explicit array makes an empty profile list come out as [] rather than null.
  auto out = nlohmann::json::array();
  for (const auto& p : profiles)
    out.push_back({{"playerName", p.playerName()}, {"avatarID", p.avatarID()}});
  return out;
}

// A resource path names a file below the assets root: relative, '/'-separated, no "..".
bool IsResourcePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  std::size_t start = 0;
  // The <= lets a trailing slash produce one last empty part: for "a/" the second round starts at
  // 2, the size, and the empty part is refused. For "img/a.png" the parts are "img" and "a.png",
  // after which start is 10, past the size of 9, and the loop ends.
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    const auto part = std::string_view(path).substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

SigningSecrets SigningSecrets::FromEnvironment() {
  return {EnvOrEmpty("BLUFF_KEYSTORE_PASS"), EnvOrEmpty("BLUFF_KEYALIAS_PASS")};
}

// The one list of the readable fields, in their documented order; loading and the public view
// both walk it.
template <class Self, class Visitor>
void GameData::Fields(Self& self, Visitor&& v) {
  // Self is GameData when loading and const GameData in PublicView, so one list serves both
  // writing and reading the members. A line added here makes the field mandatory in the
  // configuration files and also shows it in PublicView, so signing members must not be listed.
  v("gameVersion", self._gameVersion);
  v("gameMode", self._gameMode);
  v("useLogs", self._useLogs);
  v("useBackend", self._useBackend);
  v("backendTitleID", self._backendTitleID);
  v("useRealtime", self._useRealtime);
  v("realtimeAppID", self._realtimeAppID);
  v("realtimeChatAppID", self._realtimeChatAppID);
  v("useFacebook", self._useFacebook);
  v("facebookID", self._facebookID);
  v("useIAP", self._useIAP);
  v("androidAdNetworkAppID", self._androidAdNetworkAppID);
  v("iosAdNetworkAppID", self._iosAdNetworkAppID);
  v("androidBannerID", self._androidBannerID);
  v("androidInterstitialID", self._androidInterstitialID);
  v("androidExitInterstitialID", self._androidExitInterstitialID);
  v("androidRewardID", self._androidRewardID);
  v("androidNativeAdID", self._androidNativeAdID);
  v("iosBannerID", self._iosBannerID);
  v("iosInterstitialID", self._iosInterstitialID);
  v("iosRewardID", self._iosRewardID);
  v("iosNativeAdID", self._iosNativeAdID);
  v("useVideoAds", self._useVideoAds);
  v("videoAdAppIDAndroid", self._videoAdAppIDAndroid);
  v("videoAdAppIDiOS", self._videoAdAppIDiOS);
  v("rewardAdCoins", self._rewardAdCoins);
  v("useTestAds", self._useTestAds);
  v("useAnalytics", self._useAnalytics);
  v("backgroundMusicClip", self._backgroundMusicClip);
  v("guestAvatars", self._guestAvatars);
  v("onlineFakePlayerAvatars", self._onlineFakePlayerAvatars);
  v("aiPlayerProfiles", self._aiPlayerProfiles);
  v("onlineAIPlayerProfiles", self._onlineAIPlayerProfiles);
  v("chatPresets", self._chatPresets);
  v("privacyPolicyURL", self._privacyPolicyURL);
  v("androidDeveloperID", self._androidDeveloperID);
  v("baseGoogleLink", self._baseGoogleLink);
  v("iosAPPID", self._iosAPPID);
  v("macAPPID", self._macAPPID);
  v("facebookPageURL", self._facebookPageURL);
  v("gameTitle", self._gameTitle);
  v("publisherName", self._publisherName);
  v("bundleIdentifier", self._bundleIdentifier);
  v("bundleVersion", self._bundleVersion);
  v("bundleCode", self._bundleCode);
  v("appIcon", self._appIcon);
  v("icons", self._icons);
  v("androidAdaptiveIconBG", self._androidAdaptiveIconBG);
  v("androidAdaptiveIconForground", self._androidAdaptiveIconForground);
}

GameData GameData::Load(const std::filesystem::path& file, const SigningSecrets& secrets) {
  return FromJson(ParseConfigFile(file), file.string(), secrets);
}

GameData GameData::FromJson(const nlohmann::json& document, const std::string& file,
                            const SigningSecrets& secrets) {
  FieldReader fields(document, file);
  // Finish would refuse this key anyway, but only as an unknown field; forbidding it first tells
  // the user where the password belongs.
  fields.Forbid("keystorePass",
                "the keystore password is taken from BLUFF_KEYSTORE_PASS, never from a file");
  fields.Forbid("keyaliasPass",
                "the key alias password is taken from BLUFF_KEYALIAS_PASS, never from a file");
  GameData data;
  Fields(data, [&](std::string_view key, auto& member) {
    // The choice must be made at compile time because FieldReader::Read has no overload for a list
    // of profiles. Enum members take the other branch and are matched by name, such as "Offline".
    if constexpr (kIsProfileList<std::remove_reference_t<decltype(member)>>)
      fields.ReadRecords(key, member);
    else
      fields.Read(key, member);
  });
  // These two are read outside Fields to keep them out of PublicView. They must be present in the
  // file, but may be empty.
  fields.Read("keystoreFileName", data._keystoreFileName);
  fields.Read("keyaliasName", data._keyaliasName);
  fields.Finish();
  // The passwords may be empty: Check does not look at them, so a game without signing data still
  // loads, and hasSigningConfig returns false.
  data._keystorePass = secrets.keystorePass;
  data._keyaliasPass = secrets.keyaliasPass;
  // This has to come last, since the checks compare fields with one another, such as avatar ids
  // with the avatar lists.
  data.Check(file);
  return data;
}

void GameData::Check(const std::string& file) const {
  // The wording matches FieldReader::Fail, so type errors and rule errors read alike. It throws,
  // so the first problem found is the one reported.
  const auto fail = [&](const char* field, const std::string& problem) {
    throw ConfigError(file, "field \"" + std::string(field) + "\": " + problem);
  };
  if (_gameTitle.empty()) fail("gameTitle", "must not be empty");
  if (_rewardAdCoins < 0) fail("rewardAdCoins", "must not be negative");
  if (_guestAvatars.empty()) fail("guestAvatars", "needs at least one avatar");
  const auto check_paths = [&](const char* field, const std::vector<std::string>& paths) {
    for (std::size_t i = 0; i < paths.size(); ++i)
      if (!IsResourcePath(paths[i]))
        fail(field, "entry " + std::to_string(i) + " \"" + paths[i] + "\" is not a resource path");
  };
  check_paths("guestAvatars", _guestAvatars);
  check_paths("onlineFakePlayerAvatars", _onlineFakePlayerAvatars);
  check_paths("icons", _icons);
  const auto check_profiles = [&](const char* field, const std::vector<AIPlayerProfile>& profiles,
                                  std::size_t avatars, const char* list) {
    for (std::size_t i = 0; i < profiles.size(); ++i) {
      if (profiles[i].playerName().empty())
        fail(field, "entry " + std::to_string(i) + " has no name");
      // With 4 avatars, ids 0 to 3 pass while -1 and 4 fail. If the avatar list is empty, a single
      // profile is enough to fail.
      if (profiles[i].avatarID() < 0 || static_cast<std::size_t>(profiles[i].avatarID()) >= avatars)
        fail(field, "entry " + std::to_string(i) + " avatarID " +
                        std::to_string(profiles[i].avatarID()) + " is outside " + list + " (" +
                        std::to_string(avatars) + " entries)");
    }
  };
  // Offline profiles index guestAvatars and online ones index onlineFakePlayerAvatars, so each
  // list is measured against its own avatars.
  check_profiles("aiPlayerProfiles", _aiPlayerProfiles, _guestAvatars.size(), "guestAvatars");
  check_profiles("onlineAIPlayerProfiles", _onlineAIPlayerProfiles, _onlineFakePlayerAvatars.size(),
                 "onlineFakePlayerAvatars");
  // An empty address is allowed and means there is none; only a filled one has to be valid.
  if (!_privacyPolicyURL.empty() && !ExtensionUtils::IsValidURL(_privacyPolicyURL))
    fail("privacyPolicyURL", "\"" + _privacyPolicyURL + "\" is not an absolute address");
  if (!_facebookPageURL.empty() && !ExtensionUtils::IsValidURL(_facebookPageURL))
    fail("facebookPageURL", "\"" + _facebookPageURL + "\" is not an absolute address");
}

bool GameData::hasSigningConfig() const {
  // All four parts are needed, and the answer is a plain bool, so a caller cannot tell which one
  // is missing.
  return !_keystoreFileName.empty() && !_keyaliasName.empty() && !_keystorePass.empty() &&
         !_keyaliasPass.empty();
}

nlohmann::json GameData::PublicView() const {
  nlohmann::json view = nlohmann::json::object();
  Fields(*this, [&](std::string_view key, const auto& member) {
    using T = std::remove_cvref_t<decltype(member)>;
    // Profiles are turned into JSON by hand, and enums go through convertToString because nlohmann
    // would by default write them as numbers. Other members convert directly.
    if constexpr (kIsProfileList<T>)
      view[std::string(key)] = ProfilesJson(member);
    else if constexpr (std::is_enum_v<T>)
      view[std::string(key)] = ExtensionUtils::convertToString(member);
    else
      view[std::string(key)] = member;
  });
  return view;
}

}  // namespace bluff
