/*
 * Plays rewarded videos, interstitials and the banner on a clock the tests move themselves, and
 * checks both what is on screen and what each caller hears. A test asks for an advert with a
 * callback, calls Settle so that the service and the main-thread queue finish, then uses Advance
 * to let the advert run. Requests made before Init are refused, except that a wish for the banner
 * is kept. A caller must hear back exactly once, whether the advert was finished, skipped, refused
 * or interrupted by a pause.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/account/player_profile.h"
#include "game/economy/ads_fixture.h"
#include "game/ui/ui_advert_hooks.h"

namespace bluff {
namespace {

// Every result a caller heard, and the coins it paid out the way the title scene does.
struct RewardLog {
  std::vector<RewardAdCallback> calls;
  std::function<void(RewardAdCallback)> Callback() {
    // The callback keeps a pointer to this log, so the log must stay alive and in place until the
    // advert has answered.
    return [this](RewardAdCallback r) {
      calls.push_back(r);
      // Paying here makes a repeated result visible twice, as an extra entry in the calls and as
      // extra coins in the profile.
      if (r.completed) PlayerProfile::AddCoins(r.amount);
    };
  }
};

class Adverts : public AdsTest {};

TEST_F(Adverts, StartsOnceAndLoadsEveryPlacement) {
  AdsManager& ads = Make();
  EXPECT_TRUE(ads.didInitializeAdsManager());
  EXPECT_TRUE(ads.interstitialAdReady());
  EXPECT_TRUE(ads.rewardVideoReady());
  ads.Init(true);  // the main menu reached again
  Settle();
  EXPECT_TRUE(ads.didInitializeAdsManager());
  EXPECT_EQ(ads.interstitialCap().interval(), 180);  // the catalogue's setting
}

TEST_F(Adverts, NothingShowsBeforeTheMainMenu) {
  // The manager exists, but Init has not been called.
  AdsManager& ads = Make(false);
  RewardLog log;
  ads.ShowRewardVideo(log.Callback());
  // Starts as true, so the false expected below can only have come from the callback.
  bool shown = true;
  ads.ShowInterstitial([&](bool s) { shown = s; });
  Settle();
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_FALSE(log.calls[0].completed);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(FullScreenShown());
}

TEST_F(Adverts, RewardedVideoSkippedEarlyGrantsNothing) {
  AdsManager& ads = Make();
  const int coins = PlayerProfile::totalCoins();
  RewardLog log;
  ads.ShowRewardVideo(log.Callback());
  Settle();
  ASSERT_TRUE(FullScreenShown());
  EXPECT_EQ(page().timerText->text, "15");
  // The text counts the seconds left: 15 - 14 = 1, so the video is closed one second early.
  Advance(14);
  EXPECT_EQ(page().timerText->text, "1");
  Tap(page().closeButton->gameObject());
  EXPECT_FALSE(FullScreenShown());
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_FALSE(log.calls[0].completed);
  EXPECT_EQ(log.calls[0].amount, 0);
  EXPECT_EQ(PlayerProfile::totalCoins(), coins);
  // Runs well past the video's 15 seconds, to show that a closed video does not complete later.
  Advance(30);
  Settle();
  EXPECT_EQ(log.calls.size(), 1u);
}

struct WatchCase {
  const char* what;
  double backgroundAt;  // seconds into the video; negative: never
  // Much longer than what is left of the video, for example 600 s against 9 s, so a video that
  // kept playing in the background would pay out and fail the test.
  double backgroundFor;
};

TEST_F(Adverts, RewardedVideoWatchedToTheEndGrantsExactlyOnce) {
  const std::vector<WatchCase> cases = {
      {"in the foreground", -1, 0},
      {"backgrounded in the middle", 6, 600},
      {"backgrounded a moment before the end", 14.9, 60},
  };
  for (const WatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case creates the manager and the later ones reuse it, so state left behind by one
    // video would upset the next.
    AdsManager& ads = ads_ ? *ads_ : Make();
    const int coins = PlayerProfile::totalCoins();
    RewardLog log;
    ads.ShowRewardVideo(log.Callback());
    Settle();
    ASSERT_TRUE(FullScreenShown());
    if (c.backgroundAt >= 0) {
      Advance(c.backgroundAt);
      ads.OnApplicationPause(true);
      Advance(c.backgroundFor);
      Settle();
      EXPECT_TRUE(log.calls.empty()) << "paid while in the background";
      // The watched time must stand still during the pause; the tolerance allows for the length of
      // a frame.
      EXPECT_NEAR(page().watched(), c.backgroundAt, 0.05);
      ads.OnApplicationPause(false);
    }
    // Ends half a second past the 15 s mark: 15.5 s without a pause, 9.5 s after one at 6, and 0.6
    // s after one at 14.9.
    Advance(15.5 - std::max(0.0, c.backgroundAt));  // the rest of the video
    Settle();
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_TRUE(log.calls[0].completed);
    EXPECT_EQ(log.calls[0].amount, 500);
    EXPECT_TRUE(page().rewardBadge->activeInHierarchy());
    // Backgrounding and closing after the end pay nothing more.
    ads.OnApplicationPause(true);
    ads.OnApplicationPause(false);
    if (FullScreenShown()) Tap(page().closeButton->gameObject());
    Advance(10);
    Settle();
    EXPECT_FALSE(FullScreenShown());
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(PlayerProfile::totalCoins(), coins + 500);
  }
}

TEST_F(Adverts, OneFullScreenAdvertAtATime) {
  AdsManager& ads = Make();
  RewardLog first, second;
  ads.ShowRewardVideo(first.Callback());
  // No frame runs between the three requests, yet the first keeps the screen and the other two are
  // refused.
  ads.ShowRewardVideo(second.Callback());
  bool shown = true;
  ads.ShowInterstitial([&](bool s) { shown = s; });
  Settle();
  ASSERT_EQ(second.calls.size(), 1u);
  EXPECT_FALSE(second.calls[0].completed);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(first.calls.empty());  // still playing
  Advance(16);
  Settle();
  ASSERT_EQ(first.calls.size(), 1u);
  EXPECT_TRUE(first.calls[0].completed);
}

TEST_F(Adverts, InterstitialCanBeSkippedAfterFiveSecondsAndClosesItselfAtTheEnd) {
  AdsManager& ads = Make();
  std::vector<bool> done;
  ads.ShowInterstitial([&](bool s) { done.push_back(s); });
  Settle();
  ASSERT_TRUE(FullScreenShown());
  EXPECT_FALSE(page().closeButton->gameObject()->activeSelf());  // no way out but the skip
  Advance(4.9);
  EXPECT_FALSE(page().skipButton->gameObject()->activeInHierarchy());
  // The text counts down to the skip, not to the end, and rounds up: 0.1 s left still reads 1.
  EXPECT_EQ(page().timerText->text, "1");
  Advance(0.2);
  EXPECT_TRUE(page().skipButton->gameObject()->activeInHierarchy());
  // Brings the total to 12.1 s, by which time the advert has ended and closed without a tap.
  Advance(7);
  Settle();
  EXPECT_FALSE(FullScreenShown());
  // Comparing the whole list checks the result and also that it came only once.
  EXPECT_EQ(done, std::vector<bool>{true});
}

TEST_F(Adverts, SkippedInterstitialReportsNotCompleted) {
  AdsManager& ads = Make();
  std::vector<bool> done;
  ads.ShowInterstitial([&](bool s) { done.push_back(s); });
  Settle();
  Advance(6);
  Tap(page().skipButton->gameObject());
  EXPECT_FALSE(FullScreenShown());
  EXPECT_EQ(done, std::vector<bool>{false});
}

TEST_F(Adverts, BannerFollowsThePagesThatAskForIt) {
  Make();
  UIAdvertHooks::SetBannerVisible(true);
  Settle();
  EXPECT_TRUE(BannerShown());
  EXPECT_FALSE(ads_->screens().banner->headline->text.empty());
  UIAdvertHooks::SetBannerVisible(false);
  Settle();
  EXPECT_FALSE(BannerShown());
}

TEST_F(Adverts, BannerAskedForBeforeItLoadedAppearsOnceLoaded) {
  AdsManager& ads = Make(false);
  // Nothing asks for the banner again after Init, so the manager has to remember this request.
  UIAdvertHooks::SetBannerVisible(true);
  Settle();
  EXPECT_FALSE(BannerShown());
  ads.Init(true);
  Settle();
  EXPECT_TRUE(BannerShown());
}

TEST_F(Adverts, AdsRemovedHidesBannerAndInterstitialAndShowsNoVideo) {
  PlayerPreference::adsRemoved(true);
  AdsManager& ads = Make();
  UIAdvertHooks::SetBannerVisible(true);
  std::vector<bool> done;
  ads.ShowInterstitial([&](bool s) { done.push_back(s); });
  RewardLog log;
  ads.ShowRewardVideo(log.Callback());
  Settle();
  Advance(30);
  Settle();
  EXPECT_FALSE(BannerShown());
  EXPECT_FALSE(FullScreenShown());
  EXPECT_EQ(done, std::vector<bool>{false});
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_FALSE(log.calls[0].completed);
  EXPECT_FALSE(ads.IsRewardedVideoReady());
}

// An hour of play: a match ends every 45 s and asks for an interstitial, which the player skips
// as soon as it lets them. The cap lets one through every three minutes, never more.
TEST_F(Adverts, FrequencyCapHoldsOverAnHourOfPlay) {
  AdsManager& ads = Make();
  const double start = engine().time();
  std::vector<double> shownAt;
  int answered = 0;
  double nextMatchEnd = 0;
  while (engine().time() - start < 3600) {
    const double now = engine().time() - start;
    if (now >= nextMatchEnd) {
      // Adds to the planned time and not to the current one, so the 6 s spent on an advert do not
      // shift later matches. Requests fall at 0, 45, ... 3555, which makes 80.
      nextMatchEnd += 45;
      ads.ShowInterstitial([&](bool) { ++answered; });
      Settle();
      if (FullScreenShown()) {
        // This is the time of the request, before the advert plays. The cap has to count from the
        // showing: counted from the close 6 s later, the request at 180 would be refused, the next
        // shown at 225, and the hour would hold 16 adverts and not 20.
        shownAt.push_back(now);
        Advance(5.5);
        Tap(page().skipButton->gameObject());
        ASSERT_FALSE(FullScreenShown());
      }
    }
    Frame(0.25f);
  }
  ASSERT_EQ(shownAt.size(), 20u);  // at 0, 180, 360, ... 3420
  for (std::size_t i = 1; i < shownAt.size(); ++i)
    EXPECT_GE(shownAt[i] - shownAt[i - 1], 180) << "shown at " << shownAt[i];
  EXPECT_EQ(answered, 80);  // every request hears back once
}

}  // namespace
}  // namespace bluff
