/*
 * Connects the advert service, which reports on a worker thread, with the advert screens, which
 * are driven on the main thread. A full-screen request passes the checks, takes the single pending
 * slot and goes to the service; the start report posts Present, the page's end is handed to the
 * service's Finish, and the completion report posts SettleFullScreen, which frees the slot and
 * answers the caller. Reports write the atomic ready flags directly but change other manager state
 * only through posted work. Awake has to run before any request, since it makes the screens and
 * the service.
 */
#include "game/economy/ads_manager.h"

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/services/resources.h"
#include "game/account/player_preference.h"
#include "game/config/game_skin_data.h"
#include "game/ui/audio_clip_loader.h"
#include "game/ui/localization.h"
#include "game/ui/ui_advert_hooks.h"

namespace bluff {
namespace {

using ads::Placement;

std::vector<std::string> LanguageNames() {
  std::vector<std::string> names;
  for (LanguageCode code : kLanguageCodes) names.emplace_back(LanguageCodeName(code));
  return names;
}

std::string CurrentLanguageName() {
  return std::string(LanguageCodeName(CurrentLanguage()));
}

}  // namespace

void AdsManager::Awake() {
  SingletonTemplate::Awake();
  // When another instance holds the singleton, this one stops before it makes a service or takes
  // over the hooks. OnDestroy has the matching test.
  if (instance() != this) return;
  self_ = this;
  mainThread_ = &engine().mainThread();
  gameObject()->transform().Stretch();
  screens_ = BuildAdvertScreens(gameObject());
  // The page may outlive the manager by a moment while the object tree is torn down.
  screens_.fullScreen->onFinished = [self = self_](ads::ShowCompletionState state) {
    // The page does not say which placement ended, so it is taken from the pending slot. Once the
    // slot is empty, a late signal from the page is dropped.
    AdsManager* ads = self.get();
    if (ads && ads->fullScreen_) ads->service_->Finish(*ads->fullScreen_, state);
  };
  if (!resources) resources = GameResources();
  const engine::Resources* files = resources;
  // The lambdas capture the resources pointer and not the manager, so changing the member later
  // does not affect them. The resources must stay alive as long as the service reads through them.
  ads::CreativeSource source{
      [files](const std::string& path) {
        return files ? files->LoadText(path) : std::optional<std::string>();
      },
      [files](const std::string& path) { return files && files->Exists(path); }};
  service_ = std::make_unique<ads::HouseAdvertService>(std::move(source), LanguageNames());
  SetAdvertService(this);
  // The hooks look the instance up on each call instead of capturing this manager.
  UIAdvertHooks::bannerVisibility = [](bool visible) {
    if (AdsManager* ads = instance()) visible ? ads->ShowBanner() : ads->HideBanner();
  };
  UIAdvertHooks::nativeAdVisibility = [](bool visible) {
    if (AdsManager* ads = instance()) visible ? ads->ShowNativeAd() : ads->HideNativeAd();
  };
}

void AdsManager::OnDestroy() {
  if (instance() == this) {
    service_->Detach();  // no report after this
    SetAdvertService(nullptr);
    UIAdvertHooks::bannerVisibility = nullptr;
    UIAdvertHooks::nativeAdVisibility = nullptr;
    // Runs after the service is detached and the hooks are cleared, so a waiting caller still gets
    // its one "not shown" answer. With nothing pending, the Video fallback does not match the
    // empty slot and the call does nothing.
    SettleFullScreen(fullScreen_.value_or(Placement::Video), false);
  }
  SingletonTemplate::OnDestroy();
}

void AdsManager::OnMainThread(std::function<void(AdsManager&)> work) {
  // The weak reference is resolved only when the work runs, so work still queued when the manager
  // goes away is dropped.
  mainThread_->Post([self = self_, work = std::move(work)] {
    if (AdsManager* ads = self.get()) work(*ads);
  });
}

void AdsManager::Init(bool success) {
  OnMainThread([success](AdsManager& ads) {
    // A call with false leaves started_ unset, so a later call with true can still start the
    // service.
    if (!success || ads.started_) return;
    ads.started_ = true;
    ads.StartAdManager();
  });
}

void AdsManager::StartAdManager() {
  spdlog::info("StartAdManager");
  _adsEnabled = !PlayerPreference::adsRemoved();
  std::string gameId;
  // An exception here does not stop the adverts: the service is still initialised, with whatever
  // was read before the throw.
  try {
    const GameData& config = GameSkinData::currentGameData();
    _useTestAds = config.useTestAds();
    gameId = config.videoAdAppIDAndroid();  // the same id on every platform
  } catch (const std::exception& e) {
    spdlog::warn("adverts: no configuration ({}); starting with the defaults", e.what());
  }
  // This method is public and can be called again without Init. A repeat call refreshes the flags
  // above but does not initialise the service a second time.
  if (_didInitializeAdsManager) return;
  _didInitializeAdsManager = true;
  service_->Initialize(gameId, _useTestAds, this);
}

bool AdsManager::adsEnabled() const {
  // _adsEnabled is only as fresh as the last StartAdManager, so the stored preference is read on
  // each call; removing adverts in mid-run takes effect at once.
  return _adsEnabled && !PlayerPreference::adsRemoved();
}

bool AdsManager::FullScreenBusy() const {
  return fullScreen_.has_value();
}

// --- requests (main thread) -------------------------------------------------------------------

void AdsManager::ShowBanner() {
  // Noted before the checks, so a request made before the banner has loaded is repeated by
  // OnAdLoaded.
  bannerWanted_ = true;
  if (!adsEnabled() || !_bannerReady || _showingBannerAd) return;
  _showingBannerAd = true;
  service_->Show(Placement::Banner);
}

void AdsManager::HideBanner() {
  bannerWanted_ = false;
  if (!adsEnabled() && !screens_.banner->showing()) return;
  screens_.banner->Hide();
  // _showingBannerAd is set when the show is requested, not when the strip appears, so the show
  // may still be on its way here. Present then finds bannerWanted_ false and drops it.
  if (_showingBannerAd) service_->HideBanner();
  _showingBannerAd = false;
}

void AdsManager::ShowInterstitial() {
  ShowInterstitial(std::function<void(bool)>());
}

void AdsManager::ShowInterstitial(std::function<void(bool shown)> done) {
  const double now = engine().time();
  // Each refusal is answered before this method returns and leaves both the cap and the pending
  // slot untouched.
  if (!adsEnabled() || !_videoReady || FullScreenBusy() || !cap_.Allows(now)) {
    if (done) done(false);
    return;
  }
  cap_.Record(now);  // a request that fails later still counts: the cap errs on fewer adverts
  fullScreen_ = Placement::Video;
  interstitialDone_ = std::move(done);
  service_->Show(Placement::Video);
}

void AdsManager::ShowRewardVideo(std::function<void(RewardAdCallback)> callback) {
  if (!adsEnabled() || !_rewardReady || FullScreenBusy()) {
    if (callback) callback({false, 0});
    return;
  }
  // From here FullScreenBusy is true, which keeps a second request from overwriting the stored
  // callback until SettleFullScreen clears the slot.
  fullScreen_ = Placement::RewardedVideo;
  _rewardAdCallback = std::move(callback);
  service_->Show(Placement::RewardedVideo);
}

bool AdsManager::IsRewardedVideoReady() const {
  return adsEnabled() && _rewardReady && !FullScreenBusy();
}

void AdsManager::ShowRewardedVideo(std::function<void(RewardAdCallback)> done) {
  ShowRewardVideo(std::move(done));
}

void AdsManager::OnApplicationPause(bool paused) {
  screens_.fullScreen->SetPaused(paused);
}

// Ends the full-screen request of `placement`: its caller hears once.
void AdsManager::SettleFullScreen(Placement placement, bool completed) {
  // Ignores a request that has already been settled, and banner failures too, since the slot never
  // holds Banner.
  if (fullScreen_ != placement) return;
  // The slot is cleared and the callback moved out before it is called, so the caller can ask for
  // another advert from inside its callback without being refused as busy or losing the new
  // callback.
  fullScreen_.reset();
  if (placement == Placement::RewardedVideo) {
    auto callback = std::move(_rewardAdCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    _rewardAdCallback = nullptr;
    if (callback) callback(completed ? RewardAdCallback{true, kRewardAmount} : RewardAdCallback{});
  } else {
    auto done = std::move(interstitialDone_);
    interstitialDone_ = nullptr;
    if (done) done(completed);
  }
}

void AdsManager::Present(Placement placement, const ads::HouseCreative& creative) {
  if (placement == Placement::Banner) {
    // The page that asked may have gone, or adverts been removed, while the show was on its way.
    if (bannerWanted_ && adsEnabled()) {
      screens_.banner->Present(creative, CurrentLanguageName());
    } else {
      // Without this reset, the next ShowBanner would return early as if the strip were already
      // up.
      _showingBannerAd = false;
      service_->HideBanner();
    }
    return;
  }
  if (fullScreen_ != placement || !catalogue_) {
    // No page opens for this show, so its end has to be reported from here. catalogue_ is empty
    // until the work posted by OnInitializationComplete has run.
    service_->Finish(placement, ads::ShowCompletionState::Unknown);
    return;
  }
  // Built for interstitials as well, although the page shows the badge only after a rewarded
  // video.
  const std::string reward = GetLocTxt(LKeys::YOUGOT) + " " + std::to_string(kRewardAmount) + " " +
                             GetLocTxt(LKeys::COINS);
  screens_.fullScreen->Present(placement, creative, *catalogue_, CurrentLanguageName(), reward);
}

// --- service reports (worker thread) ----------------------------------------------------------

std::atomic<bool>& AdsManager::ReadyFlag(Placement placement) {
  switch (placement) {
    case Placement::Banner:
      return _bannerReady;
    case Placement::Video:
      return _videoReady;
    case Placement::RewardedVideo:
      break;
  }
  return _rewardReady;
}

void AdsManager::OnInitializationComplete(const ads::HouseCatalogue& catalogue) {
  spdlog::info("adverts: initialisation complete, {} creatives", catalogue.creatives.size());
  // The catalogue is copied into the work, which may run after this call has returned. It is
  // posted before the loads are requested, so the copy and the cap's interval are queued ahead of
  // anything the load reports post.
  OnMainThread([catalogue](AdsManager& ads) {
    ads.catalogue_ = catalogue;
    ads.cap_.SetInterval(catalogue.interstitialMinIntervalSeconds);
  });
  for (Placement placement : ads::kPlacements) service_->Load(placement);
}

void AdsManager::OnInitializationFailed(const std::string& message) {
  spdlog::warn("adverts: initialisation failed: {}", message);
}

void AdsManager::OnAdLoaded(Placement placement) {
  spdlog::info("adverts: {} loaded", ads::PlacementName(placement));
  ReadyFlag(placement) = true;
  if (placement == Placement::Banner)
    OnMainThread([](AdsManager& ads) {
      if (ads.bannerWanted_) ads.ShowBanner();
    });
}

void AdsManager::OnAdFailedToLoad(Placement placement, ads::LoadError error,
                                  const std::string& message) {
  spdlog::warn("adverts: {} failed to load (error {}): {}", ads::PlacementName(placement),
               static_cast<int>(error), message);
  ReadyFlag(placement) = false;
}

void AdsManager::OnShowFailure(Placement placement, ads::ShowError error,
                               const std::string& message) {
  spdlog::warn("adverts: {} failed to show (error {}): {}", ads::PlacementName(placement),
               static_cast<int>(error), message);
  // Other show errors leave the flag set, so the next request is still passed to the service.
  if (error == ads::ShowError::NotReady) ReadyFlag(placement) = false;
  OnMainThread([placement](AdsManager& ads) {
    if (placement == Placement::Banner) ads._showingBannerAd = false;
    ads.SettleFullScreen(placement, false);
  });
}

void AdsManager::OnShowStart(Placement placement, const ads::HouseCreative& creative) {
  spdlog::info("adverts: {} started ({})", ads::PlacementName(placement), creative.id);
  OnMainThread([placement, creative](AdsManager& ads) { ads.Present(placement, creative); });
}

void AdsManager::OnShowClick(Placement placement) {
  spdlog::info("adverts: {} clicked", ads::PlacementName(placement));
}

void AdsManager::OnShowComplete(Placement placement, ads::ShowCompletionState state) {
  // Skipped and Unknown both become false here, so neither pays the reward.
  const bool completed = state == ads::ShowCompletionState::Completed;
  if (completed)
    spdlog::info("The ad was successfully shown.");
  else
    spdlog::info("The ad failed to be shown. showCompletionState {}",
                 ads::CompletionStateName(state));
  OnMainThread(
      [placement, completed](AdsManager& ads) { ads.SettleFullScreen(placement, completed); });
}

AdsManager* CreateAdsManager() {
  return engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
}

}  // namespace bluff
