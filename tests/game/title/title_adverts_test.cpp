// The title scene's advert hooks with the real advert manager and the shipped house adverts: the
// main menu starts the adverts, the free-coins button plays a rewarded video that pays once,
// after its dialog, and only when watched to the end.
#include "engine/services/resources.h"
#include "game/economy/ads_manager.h"
#include "game/economy/advert_screens.h"
#include "title_fixture.h"

namespace bluff::testing {
namespace {

class TitleAdverts : public TitleTest {
 protected:
  TitleAdverts() {
    UseConfig(/*online=*/false);
    PlayerPreference::isLoggedIn(true);
    PlayerPreference::defaultLangSelected(true);
    engine::GameObject* object = engine::GameObject::Create("AdsManager");
    object->SetActive(false);
    ads_ = object->AddComponent<AdsManager>();
    ads_->resources = &resources_;
    object->SetActive(true);
    Launch();
    EXPECT_TRUE(Until([&] { return OnMainMenu(); }));
    Settle();
  }
  // The service's worker and the main-thread queue run dry.
  void Settle() {
    for (int i = 0; i < 8; ++i) {
      ads_->service()->WaitIdle();
      Frame(0);
    }
  }
  bool VideoShown() const { return ads_->screens().fullScreen->showing(); }

  engine::Resources resources_{std::filesystem::path(BLUFF_TEST_ASSETS)};
  AdsManager* ads_ = nullptr;
};

TEST_F(TitleAdverts, TheMainMenuStartsTheAdvertsAndAWatchedVideoPaysOnceAfterItsDialog) {
  EXPECT_TRUE(ads_->didInitializeAdsManager());
  ASSERT_TRUE(ads_->rewardVideoReady());
  const int coins = PlayerProfile::totalCoins();
  Tap("FreeCoinsButton");
  Settle();
  ASSERT_TRUE(VideoShown());
  Advance(16);
  Settle();
  if (VideoShown()) {
    ads_->screens().fullScreen->closeButton->onButtonPress.Invoke();
    Settle();
  }
  Wait(1);
  ASSERT_TRUE(DialogBox::showingDialog());
  EXPECT_NE(DialogBody().find(std::to_string(AdsManager::kRewardAmount)), std::string::npos);
  EXPECT_EQ(PlayerProfile::totalCoins(), coins) << "paid when the player has seen the dialog";
  Tap("OkButton", 1.5);
  EXPECT_EQ(PlayerProfile::totalCoins(), coins + AdsManager::kRewardAmount);
  Advance(20);
  Settle();
  EXPECT_EQ(PlayerProfile::totalCoins(), coins + AdsManager::kRewardAmount);
  EXPECT_EQ(title().mainMenuCoinsLabel->text, std::to_string(coins + AdsManager::kRewardAmount));
}

TEST_F(TitleAdverts, AVideoClosedEarlyPaysNothing) {
  const int coins = PlayerProfile::totalCoins();
  Tap("FreeCoinsButton");
  Settle();
  ASSERT_TRUE(VideoShown());
  Advance(5);
  ads_->screens().fullScreen->closeButton->onButtonPress.Invoke();
  Settle();
  Wait(1.5);
  EXPECT_FALSE(VideoShown());
  EXPECT_FALSE(DialogBox::showingDialog());
  EXPECT_EQ(PlayerProfile::totalCoins(), coins);
}

}  // namespace
}  // namespace bluff::testing
