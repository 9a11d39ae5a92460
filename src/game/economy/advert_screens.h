#pragma once
// What the house adverts look like: a banner strip along the bottom of the canvas, and one
// full-screen page that plays either an interstitial (skip after a few seconds, closes itself at
// the end) or a rewarded video (a countdown; closing before it ends is a skip; at the end the
// reward is announced). The page reports how it ended once per showing.
//
// Time is game time (deltaTime), and it stands still while the app is in the background.
#include <functional>
#include <string>

#include "ads/house_catalogue.h"
#include "ads/placement.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/vector_animation.h"
#include "game/ui/ui_button.h"

namespace bluff {

class BannerStrip : public engine::Behaviour {
 public:
  static constexpr float kHeight = 96;
  engine::Image* picture = nullptr;
  engine::Text* headline = nullptr;
  engine::Text* body = nullptr;

  void Present(const ads::HouseCreative& creative, const std::string& language);
  void Hide();
  bool showing() const;
};

class FullScreenAdvert : public engine::Behaviour {
 public:
  static constexpr float kRewardBadgeSeconds = 2.5f;  // the reward stays up this long, then closes

  engine::Image* picture = nullptr;
  engine::VectorAnimation* clip = nullptr;
  engine::Text* headline = nullptr;
  engine::Text* body = nullptr;
  engine::Text* action = nullptr;
  MarloUiFramework::UIButton* skipButton = nullptr;   // the interstitial's, after a few seconds
  MarloUiFramework::UIButton* closeButton = nullptr;  // the rewarded video's, all along
  engine::GameObject* timer = nullptr;                // the countdown ring with its number
  engine::Image* timerRing = nullptr;
  engine::Text* timerText = nullptr;
  engine::GameObject* rewardBadge = nullptr;
  engine::Text* rewardText = nullptr;

  // Called once per showing, when it ends or the player leaves it.
  std::function<void(ads::ShowCompletionState)> onFinished;

  // Shows the creative as `placement` (Video or RewardedVideo). `rewardText` is the text shown
  // when a rewarded video was watched to the end.
  void Present(ads::Placement placement, const ads::HouseCreative& creative,
               const ads::HouseCatalogue& settings, const std::string& language,
               std::string rewardLine);
  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  bool showing() const;
  ads::Placement placement() const { return placement_; }
  // Seconds of the advert watched (background time excluded).
  double watched() const { return watched_; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Advance(double dt);
  void Report(ads::ShowCompletionState state);
  void Close();

  ads::Placement placement_ = ads::Placement::Video;
  double length_ = 0;
  double skipAfter_ = 0;
  double watched_ = 0;
  double badgeShown_ = 0;
  bool reported_ = true;
  bool paused_ = false;
  engine::Subscription skip_tap_;
  engine::Subscription close_tap_;
};

struct AdvertScreens {
  BannerStrip* banner = nullptr;
  FullScreenAdvert* fullScreen = nullptr;
};

// Builds both, hidden, under `parent` (which should fill the canvas).
AdvertScreens BuildAdvertScreens(engine::GameObject* parent);

}  // namespace bluff
