#pragma once
// Where the backend's client hands over the title data documents after each successful set-up
// (key -> JSON text), for the pieces that read them: the redirect system and the cross-promotion.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace bluff {

class TitleDataFeed {
 public:
  static constexpr std::string_view kGameRedirectConfig = "gameredirectconfig";
  static constexpr std::string_view kCrossPromotionData = "crosspromotiondata";
  static constexpr std::string_view kShareUrl = "shareurl";

  using Documents = std::map<std::string, std::string, std::less<>>;

  TitleDataFeed() = delete;

  // Keeps the documents (replacing the last set-up's) and raises onSetupComplete.
  static void SetupComplete(Documents documents);
  // The last set-up's document, or "" when there was none.
  static std::string Document(std::string_view key);

  static inline thread_local engine::Event<void()> onSetupComplete;

 private:
  static inline thread_local Documents documents_;
};

}  // namespace bluff
