#pragma once
// The small JSON documents of the backend's title data that change the app without a release:
// the redirect configuration ("gameredirectconfig") and the cross-promotion ("crosspromotiondata").
// Missing members read as empty text or false. Anything else wrong (not JSON, not an object, a
// member of the wrong type, an unknown member, an id or address that is not one) refuses the
// whole document with the reason; the caller logs it and carries on as if there were none.
#include <optional>
#include <string>
#include <string_view>

namespace bluff {

struct GameRedirectConfig {
  bool suspended = false;    // this app is withdrawn in favour of the target
  bool forceupdate = false;  // the player cannot decline
  std::string targetstoreidandroid;
};

struct CrossPromotionData {
  bool showad = false;
  std::string picurl;
  std::string androidappurl;
};

template <class T>
struct ParsedDocument {
  std::optional<T> value;
  std::string error;  // why it was refused, when value is empty
};

inline constexpr std::size_t kMaxTitleDocumentBytes = 16 * 1024;

ParsedDocument<GameRedirectConfig> ParseGameRedirectConfig(std::string_view json);
ParsedDocument<CrossPromotionData> ParseCrossPromotionData(std::string_view json);

// The publisher's page from an app-store look-up answer: results[0].artistViewUrl, when that is
// an absolute web address.
std::optional<std::string> ParsePublisherLookup(std::string_view json);

// Where the desktop build sends a player for the app `appId`: the project's download page, with
// the app named in the query.
std::string DesktopStoreAddress(std::string_view downloadPage, std::string_view appId);

}  // namespace bluff
