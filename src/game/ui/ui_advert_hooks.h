#pragma once
// Where the pages ask for adverts. The advert manager installs these when it starts; until then
// (and in tests) the requests go nowhere.
#include <functional>

namespace bluff {

struct UIAdvertHooks {
  UIAdvertHooks() = delete;

  // Show (true) or hide (false) the banner strip.
  static inline thread_local std::function<void(bool)> bannerVisibility;
  // Show or hide the native advert shown with dialogs and the loading overlay.
  static inline thread_local std::function<void(bool)> nativeAdVisibility;

  static void SetBannerVisible(bool visible) {
    if (bannerVisibility) bannerVisibility(visible);
  }
  static void SetNativeAdVisible(bool visible) {
    if (nativeAdVisibility) nativeAdVisibility(visible);
  }
};

}  // namespace bluff
