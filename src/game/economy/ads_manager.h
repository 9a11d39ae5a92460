#pragma once
// The process-wide advert manager: starts the house advert service once per run (the first time
// the main menu is reached), keeps one ready flag per placement, shows placements on request and
// hands a rewarded video's result to its caller. It is the game's IAdvertService while it lives
// and drives the banner for the pages (UIAdvertHooks).
//
// The service reports from its worker thread; the manager posts every report that touches game
// state to the engine's main-thread queue, so callbacks run on the main thread. The ready flags
// are written by the reports and read on the main thread.
//
// Rules beyond a network's: one full-screen advert at a time (a request while one is up is
// answered "not shown" at once); the interstitial is capped to one per
// "interstitialMinIntervalSeconds" of game time; with "adsRemoved" stored as 1 nothing is shown
// and requests are answered "not shown" at once; a reward is paid only by a rewarded video
// watched to the end, exactly once.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/advert_listener.h"
#include "ads/house_advert_service.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/object.h"
#include "game/common/singleton_template.h"
#include "game/economy/advert_screens.h"
#include "game/economy/advert_service.h"
#include "game/economy/interstitial_cap.h"

namespace engine {
class Resources;
}

namespace bluff {

class AdsManager : public SingletonTemplate<AdsManager>,
                   public IAdvertService,
                   private ads::IAdvertListener {
 public:
  static constexpr int kRewardAmount = 500;

  // Where the creatives are read; the process's assets when not set before the manager wakes.
  const engine::Resources* resources = nullptr;

  // The title scene calls it each time the main menu is reached, with true; the first such call
  // of the run starts the service (on the main thread).
  void Init(bool success);
  void StartAdManager();

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  bool interstitialAdReady() const { return _videoReady; }
  // Calls back once on the main thread: (true, 500) for a video watched to the end, (false, 0)
  // for one skipped, failed, not ready, with adverts removed or while another advert is up.
  void ShowRewardVideo(std::function<void(RewardAdCallback)> callback);
  bool rewardVideoReady() const { return _rewardReady; }
  void ShowNativeAd() {}  // the game shows no native adverts
  void HideNativeAd() {}

  // IAdvertService
  bool IsRewardedVideoReady() const override;
  void ShowRewardedVideo(std::function<void(RewardAdCallback)> done) override;
  void ShowInterstitial(std::function<void(bool shown)> done) override;

  // The app went to the background (true) or came back (false): a playing advert holds still.
  void OnApplicationPause(bool paused) override;

  bool adsEnabled() const;
  bool didInitializeAdsManager() const { return _didInitializeAdsManager; }
  bool showingBannerAd() const { return _showingBannerAd; }
  const InterstitialCap& interstitialCap() const { return cap_; }
  const AdvertScreens& screens() const { return screens_; }
  // The service, for tests that wait for its worker (WaitIdle).
  ads::HouseAdvertService* service() { return service_.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // ads::IAdvertListener: called on the service's worker thread.
  void OnInitializationComplete(const ads::HouseCatalogue& catalogue) override;
  void OnInitializationFailed(const std::string& message) override;
  void OnAdLoaded(ads::Placement placement) override;
  void OnAdFailedToLoad(ads::Placement placement, ads::LoadError error,
                        const std::string& message) override;
  void OnShowFailure(ads::Placement placement, ads::ShowError error,
                     const std::string& message) override;
  void OnShowStart(ads::Placement placement, const ads::HouseCreative& creative) override;
  void OnShowClick(ads::Placement placement) override;
  void OnShowComplete(ads::Placement placement, ads::ShowCompletionState state) override;

  // Runs `work` on the main thread if the manager still lives then.
  void OnMainThread(std::function<void(AdsManager&)> work);
  std::atomic<bool>& ReadyFlag(ads::Placement placement);
  void Present(ads::Placement placement, const ads::HouseCreative& creative);
  void SettleFullScreen(ads::Placement placement, bool completed);
  bool FullScreenBusy() const;

  bool _adsEnabled = true;
  bool _useTestAds = false;
  bool _didInitializeAdsManager = false;
  bool _didConsentGDPRMessage = false;
  bool started_ = false;  // Init's start happened in this run
  std::atomic<bool> _bannerReady{false};
  std::atomic<bool> _videoReady{false};
  std::atomic<bool> _rewardReady{false};
  bool _showingBannerAd = false;
  bool bannerWanted_ = false;  // a page asked for the banner before it loaded
  // The pending callbacks of the full-screen advert being shown (at most one is set).
  static inline thread_local std::function<void(RewardAdCallback)> _rewardAdCallback;
  std::function<void(bool)> interstitialDone_;
  std::optional<ads::Placement> fullScreen_;  // asked for and not yet over

  std::optional<ads::HouseCatalogue> catalogue_;  // main thread's copy
  InterstitialCap cap_;
  AdvertScreens screens_;
  // Made on the main thread; reports copy them to post work that finds the manager gone.
  engine::WeakRef<AdsManager> self_;
  engine::MainThreadQueue* mainThread_ = nullptr;
  std::unique_ptr<ads::HouseAdvertService> service_;
};

// Adds the manager's object to the current scene (the boot scene); it survives scene loads.
AdsManager* CreateAdsManager();

}  // namespace bluff
