/*
 * Reacts to two of the backend's title documents: one can send players to another app, the other
 * offers a cross-promotion notice. The subscription made in OnEnable takes the redirect document
 * from TitleDataFeed, ApplyRedirectConfig copies it into the public fields, and DownloadNow builds
 * the store address from them when the dialog is answered. The notice runs on request through
 * CheckForPebbleAds and keeps its link in downloadURL_. Dialog callbacks hold weak references, so
 * an answer that arrives after the component is gone does nothing.
 */
#include "game/economy/game_redirect_system.h"

#include <spdlog/spdlog.h>

#include "engine/services/platform_services.h"
#include "engine/ui/input.h"
#include "game/account/backend_manager.h"
#include "game/account/player_preference.h"
#include "game/common/extension_utils.h"
#include "game/economy/title_data_feed.h"
#include "game/ui/dialog_box.h"
#include "game/ui/localization.h"

namespace bluff {
namespace {

// An empty address or a missing platform is skipped silently; a failed OpenUrl is logged.
// DownloadNow relies on this, as DesktopStoreAddress returns an empty text for an unusable id.
void Open(const std::string& address) {
  if (engine::PlatformServices* platform = engine::CurrentPlatformOrNull();
      platform && !address.empty() && !platform->OpenUrl(address))
    spdlog::warn("redirect: the platform did not open {}", address);
}

}  // namespace

void GameRedirectSystem::OnEnable() {
  engine::WeakRef<GameRedirectSystem> weak(this);
  setup_complete_ = TitleDataFeed::onSetupComplete.Subscribe([weak] {
    const std::string document = TitleDataFeed::Document(TitleDataFeed::kGameRedirectConfig);
    if (GameRedirectSystem* system = weak.get(); system && !document.empty())
      system->ApplyRedirectConfig(document);
  });
}

void GameRedirectSystem::OnDisable() {
  // Assigning an empty subscription lets go of the old one, so set-ups that finish while the
  // component is disabled are not applied.
  setup_complete_ = {};
}

bool GameRedirectSystem::ApplyRedirectConfig(std::string_view json) {
  const auto parsed = ParseGameRedirectConfig(json);
  if (!parsed.value) {
    spdlog::warn("redirect: \"{}\" refused: {}", TitleDataFeed::kGameRedirectConfig, parsed.error);
    return false;
  }
  // Copied before the check below, so a document that shows no dialog still replaces the values
  // DownloadNow and Update use.
  targetAppID = parsed.value->targetstoreidandroid;
  suspended = parsed.value->suspended;
  forceupdate = parsed.value->forceupdate;
  // Without a target there is nowhere to send the player, so a suspended app with an empty id
  // shows no dialog.
  if (!suspended || targetAppID.empty()) return false;
  showingRedirectDilaog = true;
  engine::WeakRef<GameRedirectSystem> weak(this);
  if (forceupdate) {
    // Kept open: whatever the answer, the store page opens, and the dialog stays.
    DialogBox::Show(
        GetLocTxt(LKeys::UPDATEGAMETITLE), GetLocTxt(LKeys::DOWNLOADMESSAGE),
        GetLocTxt(LKeys::DOWNLOAD),
        [weak](bool, bool) {
          if (GameRedirectSystem* system = weak.get()) system->DownloadNow();
        },
        false, false, DialogBox::kDefaultCloseDelay, true);
  } else {
    DialogBox::Show(GetLocTxt(LKeys::UPDATEGAMETITLE), GetLocTxt(LKeys::DOWNLOADMESSAGE),
                    GetLocTxt(LKeys::DOWNLOAD), GetLocTxt(LKeys::LATER),
                    [weak](bool yes, bool cancelled) {
                      GameRedirectSystem* system = weak.get();
                      if (!system) return;
                      if (yes && !cancelled)
                        system->DownloadNow();
                      else
                        system->DownloadLater();
                    });
  }
  return true;
}

void GameRedirectSystem::DownloadNow() {
  showingRedirectDilaog = false;
  Open(DesktopStoreAddress(downloadPage, targetAppID));
}

void GameRedirectSystem::Update() {
  // With a forced update the back key does not dismiss anything.
  if (!forceupdate && engine::Input::GetBackKeyDown()) {
    // Cancelling first keeps repeated presses from piling up calls. The flag is cleared a moment
    // later, not at once, so code that reads it during this same update still sees the dialog as
    // showing.
    CancelInvoke("HandleBack");
    Invoke("HandleBack", 0.01f, [] { showingRedirectDilaog = false; });
  }
}

bool GameRedirectSystem::CheckForPebbleAds(int launchCount, bool online) {
  // The lower bound rules out 0, which also leaves no remainder; launch 7 passes, launch 8 leaves
  // 1 and does not.
  if (launchCount < 2 || launchCount % 7 != 0 || !online || showedPebbleAds) return false;
  showedPebbleAds = true;  // before the fetch: a failure is not retried in this run
  const std::string document = TitleDataFeed::Document(TitleDataFeed::kCrossPromotionData);
  if (document.empty()) return false;
  const auto parsed = ParseCrossPromotionData(document);
  if (!parsed.value) {
    spdlog::warn("cross-promotion: \"{}\" refused: {}", TitleDataFeed::kCrossPromotionData,
                 parsed.error);
    return false;
  }
  // Kept in a member because the button handler runs later, when the parsed document is gone.
  downloadURL_ = parsed.value->androidappurl;
  if (!parsed.value->showad || downloadURL_.empty() || PlayerPreference::adsRemoved() ||
      DialogBox::showingDialog() || DialogBox::showingLoadingScreen())
    return false;
  engine::WeakRef<GameRedirectSystem> weak(this);
  DialogBox::Show(GetLocTxt(LKeys::CHECKOUTNEWGAME), GetLocTxt(LKeys::MOREGAMES),
                  GetLocTxt(LKeys::DOWNLOAD), GetLocTxt(LKeys::LATER), [weak](bool yes, bool) {
                    if (GameRedirectSystem* system = weak.get(); system && yes)
                      system->OnVisitPebbleAdsButtonTap();
                  });
  return true;
}

void GameRedirectSystem::OnVisitPebbleAdsButtonTap() {
  spdlog::info("VisitPebbleAdLink {}", downloadURL_);
  if (BackendManager* backend = BackendManager::Current())
    backend->LogEvent(GameEvents::VisitPebbleAdLink, EventBody{"VisitPebbleAdLink", downloadURL_});
  Open(downloadURL_);
}

// The address is returned whether or not it was opened; IsValidURL only guards the opening.
std::string GameRedirectSystem::GetIosMoreGamesURL(bool openLink) {
  iosDeveloperUrl_ = downloadPage;
  if (openLink && ExtensionUtils::IsValidURL(iosDeveloperUrl_)) Open(iosDeveloperUrl_);
  return iosDeveloperUrl_;
}

}  // namespace bluff
