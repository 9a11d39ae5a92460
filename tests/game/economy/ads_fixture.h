#pragma once
// The advert manager on the fake clock, reading the shipped creatives, with its own prefs store.
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/services/resources.h"
#include "game/account/player_preference.h"
#include "game/economy/ads_manager.h"
#include "support/temp_prefs.h"
#include "support/ui_helpers.h"

namespace bluff {

class AdsTest : public testsupport::UiTest {
 protected:
  ~AdsTest() override { DestroyEngine(); }  // the manager goes while the store still exists

  // Creates the manager (as the boot scene does) and, with `start`, reaches the main menu.
  AdsManager& Make(bool start = true) {
    engine::GameObject* object = engine::GameObject::Create("AdsManager");
    object->SetActive(false);
    ads_ = object->AddComponent<AdsManager>();
    ads_->resources = &resources_;
    object->SetActive(true);
    if (start) {
      ads_->Init(true);
      Settle();
    }
    return *ads_;
  }
  // Lets the service's worker and the main-thread queue run dry, in frames that take no game
  // time, so that a test's clock is only what it advances itself.
  void Settle() {
    for (int i = 0; i < 8; ++i) {
      ads_->service()->WaitIdle();
      Frame(0);
    }
  }
  void Tap(engine::GameObject* button) {
    TapAt(button->transform().WorldPosition());
    Advance(0.5);  // the button's click comes after its press animation
    Settle();
  }
  bool FullScreenShown() const { return ads_->screens().fullScreen->showing(); }
  bool BannerShown() const { return ads_->screens().banner->showing(); }
  FullScreenAdvert& page() const { return *ads_->screens().fullScreen; }

  testsupport::TempPrefs prefs_{"adverts"};
  engine::Resources resources_{std::filesystem::path(BLUFF_SOURCE_DIR) / "assets"};
  AdsManager* ads_ = nullptr;
};

}  // namespace bluff
