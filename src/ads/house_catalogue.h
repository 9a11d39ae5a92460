#pragma once
// The house adverts shipped with the game: assets/ads/house_ads.json names each creative, the
// placements it serves, its pictures (resource paths), an optional Lottie clip, how long it runs
// and its texts in every language, plus the settings of the adverts:
//
//   {"version": 1, "interstitialMinIntervalSeconds": 180, "interstitialSkipAfterSeconds": 5,
//    "rewardedSeconds": 15, "interstitialSeconds": 12,
//    "creatives": [{"id": "invite_friend", "placements": ["banner", "video", "rewardedVideo"],
//                   "picture": "ads/invite_friend", "banner": "ads/invite_friend_banner",
//                   "clip": "ads/invite_friend_clip", "accent": "#ffc83c",
//                   "texts": {"en": {"headline": "...", "body": "...", "action": "..."}, ...}}]}
//
// Every member is required and typed except "clip"; unknown members are refused, so a typo does
// not silently drop a setting.
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ads/placement.h"

namespace ads {

class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CreativeTexts {
  std::string headline;
  std::string body;
  std::string action;  // the call to action, e.g. "Invite a friend"
};

struct HouseCreative {
  std::string id;
  std::set<Placement> placements;
  std::string picture;           // full-screen picture, 1280 x 720
  std::string banner;            // banner strip picture, 1280 x 96
  std::string clip;              // Lottie clip shown over the picture; may be empty
  unsigned accent = 0xffc83cff;  // RGBA of the headline and the countdown
  std::map<std::string, CreativeTexts, std::less<>> texts;  // by language code

  bool Serves(Placement placement) const { return placements.count(placement) > 0; }
  // The texts of `language`, else English.
  const CreativeTexts& TextsFor(std::string_view language) const;
};

struct HouseCatalogue {
  double interstitialMinIntervalSeconds = 180;  // frequency cap of the interstitial
  double interstitialSkipAfterSeconds = 5;
  double interstitialSeconds = 12;  // an interstitial not skipped closes itself after this
  double rewardedSeconds = 15;      // the countdown of a rewarded video
  std::vector<HouseCreative> creatives;
};

// Throws CatalogueError naming the member (e.g. "creatives[1].texts.fr.body: missing").
// Every creative needs English texts; `languages`, when given, are required as well.
HouseCatalogue ParseHouseCatalogue(std::string_view json,
                                   const std::vector<std::string>& languages = {});

}  // namespace ads
