/*
 * Builds the banner strip and the full-screen advert page as hidden object trees and then runs
 * them. Both are built once and reused: Present fills in a creative and activates the object, Hide
 * or Close deactivates it. While the page is up, Update feeds frame time to Advance, which drives
 * the countdown, the buttons and the reward badge. A show's result goes out through Report, which
 * passes on the first one and ignores the rest until the next Present, so skipping, closing,
 * completion and teardown can all call it.
 */
#include "game/economy/advert_screens.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/ui/ui_builders.h"

namespace bluff {
namespace {

using engine::GameObject;
using engine::Vec2;

// Unpacks a colour with red in the top byte and alpha in the lowest: 0xFF8000FF gives red 1, green
// 128/255 (about 0.5), blue 0 and alpha 1.
engine::Color FromRgba(unsigned rgba) {
  return {((rgba >> 24) & 0xff) / 255.f, ((rgba >> 16) & 0xff) / 255.f,
          ((rgba >> 8) & 0xff) / 255.f, (rgba & 0xff) / 255.f};
}

engine::Image* Picture(GameObject* parent, std::string name, Vec2 centre, Vec2 size,
                       std::string sprite) {
  auto* image = MakeRect(parent, std::move(name), centre, size)->AddComponent<engine::Image>();
  image->sprite = std::move(sprite);
  // Pictures made here are decoration, so they must not take taps meant for the button or page
  // beneath them.
  image->raycastTarget = false;
  return image;
}

constexpr engine::Color kLight{0.94f, 0.93f, 0.97f, 1};
constexpr const char* kBold = "Fonts/DejaVuSans-Bold";

// Light text straight on the creative's dark side (the library's styles are for light panels).
engine::Text* Label(GameObject* parent, std::string name, Vec2 centre, Vec2 size, const char* font,
                    int fontSize, engine::TextAnchor alignment) {
  auto* label = MakeRect(parent, std::move(name), centre, size)->AddComponent<engine::Text>();
  label->raycastTarget = false;
  label->font = font;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = kLight;
  label->bestFit = true;  // every language fits its box
  return label;
}

void BuildBanner(GameObject* parent, AdvertScreens& screens) {
  GameObject* strip = MakeRect(parent, "AdBanner", {0, 0}, {1280, BannerStrip::kHeight});
  strip->transform().SetAnchors({0.5f, 0});
  strip->transform().SetAnchoredPosition({0, 0});
  auto* banner = strip->AddComponent<BannerStrip>();
  banner->picture = strip->AddComponent<engine::Image>();  // takes the taps meant for the page
  banner->headline =
      Label(strip, "Headline", {60, 18}, {760, 40}, kBold, 28, engine::TextAnchor::MiddleLeft);
  banner->body = Label(strip, "Body", {60, -20}, {760, 32}, "Fonts/DejaVuSans", 20,
                       engine::TextAnchor::MiddleLeft);
  strip->SetActive(false);
  screens.banner = banner;
}

void BuildFullScreen(GameObject* parent, AdvertScreens& screens) {
  GameObject* page = MakeStretched(parent, "AdFullScreen");
  page->SetActive(false);  // wakes on its first showing, with its parts in place
  auto* ad = page->AddComponent<FullScreenAdvert>();
  ad->picture = page->AddComponent<engine::Image>();  // the creative, and a wall for taps
  auto* clipObject = MakeRect(page, "Clip", {330, 20}, {420, 420});
  ad->clip = clipObject->AddComponent<engine::VectorAnimation>();

  GameObject* copy = MakeRect(page, "Copy", {-300, 0}, {620, 520});
  ad->headline =
      Label(copy, "Headline", {0, 150}, {600, 150}, kBold, 54, engine::TextAnchor::MiddleLeft);
  ad->body = Label(copy, "Body", {0, 0}, {600, 130}, "Fonts/DejaVuSans", 28,
                   engine::TextAnchor::UpperLeft);
  GameObject* pill = MakeRect(copy, "ActionPill", {-110, -150}, {380, 76});
  MakeStyledImage(pill, "toast");
  ad->action =
      Label(pill, "Action", {0, 0}, {340, 60}, kBold, 30, engine::TextAnchor::MiddleCenter);

  ad->timer = MakeRect(page, "Timer", {560, 280}, {110, 110});
  Picture(ad->timer, "Track", {0, 0}, {110, 110}, "UI/timer_ring_track");
  ad->timerRing = Picture(ad->timer, "Ring", {0, 0}, {110, 110}, "UI/timer_ring");
  // Radial fill lets Advance draw the remaining time as a fraction of the circle through
  // SetFillAmount.
  ad->timerRing->fillMethod = engine::Image::FillMethod::Radial360;
  ad->timerText =
      Label(ad->timer, "Seconds", {0, 0}, {80, 60}, kBold, 40, engine::TextAnchor::MiddleCenter);

  // The skip button has the timer's exact place and size, because Advance hides the timer when it
  // reveals the button.
  ad->skipButton = MakeStyledButton(page, "SkipButton", {560, 280}, {110, 110}, "iconClose").button;
  Picture(ad->skipButton->gameObject(), "SkipIcon", {0, 0}, {64, 64}, "Icons/icon_skip");
  ad->closeButton = MakeStyledButton(page, "CloseButton", {560, 280}, {96, 96}, "iconClose").button;
  // Moved to x = 430, clear of the timer: a rewarded video shows both at once. The button spans
  // 382 to 478 and the timer starts at 505.
  ad->closeButton->gameObject()->transform().SetAnchoredPosition({560 - 130, 280});

  ad->rewardBadge = MakeRect(page, "RewardBadge", {0, -250}, {620, 110});
  MakeStyledImage(ad->rewardBadge, "toast");
  Picture(ad->rewardBadge, "Coin", {-250, 0}, {72, 72}, "UI/coin");
  ad->rewardText = Label(ad->rewardBadge, "RewardText", {40, 0}, {480, 80}, kBold, 34,
                         engine::TextAnchor::MiddleCenter);
  screens.fullScreen = ad;
}

}  // namespace

// --- banner ---------------------------------------------------------------------------------

void BannerStrip::Present(const ads::HouseCreative& creative, const std::string& language) {
  const ads::CreativeTexts& texts = creative.TextsFor(language);
  picture->sprite = creative.banner;
  headline->SetText(texts.headline);
  headline->color = FromRgba(creative.accent);
  body->SetText(texts.body);
  gameObject()->SetActive(true);
}

void BannerStrip::Hide() {
  gameObject()->SetActive(false);
}

bool BannerStrip::showing() const {
  return gameObject()->activeSelf();
}

// --- full screen ------------------------------------------------------------------------------

void FullScreenAdvert::Awake() {
  // Runs on the page's first activation, by which time BuildFullScreen has set both buttons. The
  // handlers hold a weak reference, so a press that arrives after the page is gone does nothing.
  engine::WeakRef<FullScreenAdvert> weak(this);
  skip_tap_ = skipButton->onButtonPress.Subscribe([weak] {
    FullScreenAdvert* ad = weak.get();
    // Same limit as the one Advance uses to reveal the button, so an earlier press is ignored.
    if (!ad || ad->watched_ < ad->skipAfter_) return;
    ad->Report(ads::ShowCompletionState::Skipped);
    ad->Close();
  });
  close_tap_ = closeButton->onButtonPress.Subscribe([weak] {
    if (FullScreenAdvert* ad = weak.get()) {
      ad->Report(ads::ShowCompletionState::Skipped);  // nothing if it was watched to the end
      ad->Close();
    }
  });
}

void FullScreenAdvert::OnDestroy() {
  Report(ads::ShowCompletionState::Unknown);  // a page torn down mid-show still ends the show
}

void FullScreenAdvert::Present(ads::Placement placement, const ads::HouseCreative& creative,
                               const ads::HouseCatalogue& settings, const std::string& language,
                               std::string rewardLine) {
  Report(ads::ShowCompletionState::Unknown);  // a show still up ends before the next
  placement_ = placement;
  const bool rewarded = placement == ads::Placement::RewardedVideo;
  length_ = rewarded ? settings.rewardedSeconds : settings.interstitialSeconds;
  // The 0 does not make a rewarded video skippable: Advance reveals the skip button only for
  // interstitials, and a rewarded page offers the close button instead.
  skipAfter_ = rewarded ? 0 : settings.interstitialSkipAfterSeconds;
  watched_ = 0;
  badgeShown_ = 0;
  // Arms Report for the new show. It has to follow the Report call above, which would otherwise
  // send the old show's end as the new one's.
  reported_ = false;

  const ads::CreativeTexts& texts = creative.TextsFor(language);
  picture->sprite = creative.picture;
  headline->SetText(texts.headline);
  headline->color = FromRgba(creative.accent);
  body->SetText(texts.body);
  action->SetText(texts.action);
  timerRing->color = FromRgba(creative.accent);
  rewardText->SetText(std::move(rewardLine));
  rewardBadge->SetActive(false);
  skipButton->gameObject()->SetActive(false);
  // A rewarded video can be closed from the start, but closing it before the end reports Skipped
  // and so earns nothing.
  closeButton->gameObject()->SetActive(rewarded);
  timer->SetActive(true);
  gameObject()->SetActive(true);
  // The page is reused, so a creative without a clip must switch off the one left by the previous
  // show.
  clip->gameObject()->SetActive(!creative.clip.empty());
  if (!creative.clip.empty()) {
    clip->clip = creative.clip;
    clip->Play("", true);
  }
  Advance(0);  // the first frame already shows the full countdown
}

bool FullScreenAdvert::showing() const {
  return gameObject()->activeSelf();
}

void FullScreenAdvert::Update() {
  // No time is added while paused, so the countdown and the badge's delay both carry on from where
  // they stopped.
  if (!paused_ && showing()) Advance(engine().deltaTime());
}

void FullScreenAdvert::Advance(double dt) {
  // reported_ splits a show in two: until the result is out, time counts as watched; afterwards
  // only a rewarded page is still open, and time counts towards closing its badge.
  if (!reported_) {
    watched_ += dt;
    const double left = std::max(0.0, length_ - watched_);
    const bool rewarded = placement_ == ads::Placement::RewardedVideo;
    // The interstitial's ring counts down to its skip, the rewarded video's to its reward.
    const double until = rewarded ? length_ : skipAfter_;
    // With a skip time of 5, an interstitial watched for 2 s has 3 left and a ring at 3/5 = 0.6. A
    // rewarded video of 30 s watched for 12 has 18 left, also 0.6.
    const double ringLeft = rewarded ? left : std::max(0.0, skipAfter_ - watched_);
    // The test avoids dividing by zero when the skip time is 0.
    timerRing->SetFillAmount(until > 0 ? static_cast<float>(ringLeft / until) : 0.f);
    // Rounded up, so 2.1 s left reads 3 and 0 appears only once the time is really over.
    timerText->SetText(std::to_string(static_cast<int>(std::ceil(ringLeft))));
    if (!rewarded && watched_ >= skipAfter_) {
      timer->SetActive(false);
      skipButton->gameObject()->SetActive(true);
    }
    if (left <= 0) {
      // The result goes out before the badge appears, so the reward does not wait for it. An
      // interstitial closes at once, while a rewarded page stays up for kRewardBadgeSeconds unless
      // the player closes it sooner.
      Report(ads::ShowCompletionState::Completed);
      if (!rewarded) return Close();
      timer->SetActive(false);
      rewardBadge->SetActive(true);
    }
    return;
  }
  badgeShown_ += dt;
  if (badgeShown_ >= kRewardBadgeSeconds) Close();
}

void FullScreenAdvert::Report(ads::ShowCompletionState state) {
  if (reported_) return;
  // Set before the callback runs, so a callback that leads back here cannot report a second time.
  reported_ = true;
  if (onFinished) onFinished(state);
}

// Sends no result itself: callers must call Report first, or the show would stay pending for
// whoever listens to onFinished.
void FullScreenAdvert::Close() {
  clip->Stop();
  gameObject()->SetActive(false);
}

AdvertScreens BuildAdvertScreens(engine::GameObject* parent) {
  AdvertScreens screens;
  BuildBanner(parent, screens);
  BuildFullScreen(parent, screens);
  return screens;
}

}  // namespace bluff
