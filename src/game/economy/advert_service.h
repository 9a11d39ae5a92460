#pragma once
// What the scenes ask of the advert manager: a rewarded video and an interstitial. The advert
// manager installs itself as the current service when it starts; until then (and in tests and
// simulations) the do-nothing service answers that no advert is ready.
#include <functional>

namespace bluff {

// The outcome of a rewarded video: whether it was watched to the end, and the reward it reports.
struct RewardAdCallback {
  bool completed = false;
  int amount = 0;
};

class IAdvertService {
 public:
  virtual ~IAdvertService() = default;
  virtual bool IsRewardedVideoReady() const { return false; }
  // Calls back once, on the main thread; a service with no video ready calls back at once with
  // completed false.
  virtual void ShowRewardedVideo(std::function<void(RewardAdCallback)> done) {
    if (done) done({});
  }
  // Calls back once when the advert closed or none could be shown (false).
  virtual void ShowInterstitial(std::function<void(bool shown)> done) {
    if (done) done(false);
  }
};

// The service of this thread (the do-nothing one when none is installed).
IAdvertService& CurrentAdvertService();
// Installs a service for this thread (null restores the do-nothing one). The caller keeps it
// alive while it is installed.
void SetAdvertService(IAdvertService* service);

}  // namespace bluff
