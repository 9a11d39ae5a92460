#pragma once
// Applies the redirect configuration after each successful backend set-up: a suspended app sends
// its players to the target app, either with a choice ("Download" or "Later") or, with a forced
// update, with no way past the dialog. On the desktop the target's store page is the project's
// download page, opened in the browser.
//
// The title scene also asks it for the cross-promotion notice (CheckForPebbleAds, one second
// after a successful set-up) and for the publisher's page (GetIosMoreGamesURL).
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/economy/title_documents.h"

namespace bluff {

class GameRedirectSystem : public engine::Behaviour {
 public:
  static constexpr const char* kDownloadPage = "https://bluff.example.org/download";

  std::string downloadPage = kDownloadPage;  // the desktop's store
  std::string targetAppID;
  bool forceupdate = false;
  bool suspended = false;
  static inline thread_local bool showingRedirectDilaog = false;

  // Reads and applies a redirect document (what a set-up complete event does). A damaged one is
  // logged and changes nothing; returns whether a dialog was shown.
  bool ApplyRedirectConfig(std::string_view json);
  void DownloadNow();
  void DownloadLater() { showingRedirectDilaog = false; }

  // The cross-promotion notice: shown at most once a run, on launch counts 7, 14, 21, ... while
  // online and with adverts not removed. Returns whether it was shown.
  bool CheckForPebbleAds(int launchCount, bool online);
  void OnVisitPebbleAdsButtonTap();
  static inline thread_local bool showedPebbleAds = false;  // Game.showedPebbleAds
  const std::string& downloadURL() const { return downloadURL_; }

  // The publisher's page. A desktop build has no iOS store to ask: the page is the project's
  // download page, which lists its games. Opens it when asked and it is a web address.
  std::string GetIosMoreGamesURL(bool openLink);
  const std::string& iosDeveloperUrl() const { return iosDeveloperUrl_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Subscription setup_complete_;
  std::string downloadURL_;
  std::string iosDeveloperUrl_;
};

}  // namespace bluff
