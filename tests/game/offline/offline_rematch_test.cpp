// The rematch of an offline table: the result screen counts 15 s down and the table plays again,
// the stake paid once more; a player whose coins no longer cover the stake gets the
// not-enough-coins screen instead, and its back key leads away from the table.
#include "game/account/player_preference.h"
#include "game/account/player_profile.h"
#include "game/scenes/game_scene_back.h"
#include "setup_fixture.h"

namespace bluff::testing {
namespace {

class OfflineRematchTest : public GameSceneTest {
 protected:
  OfflineRematchTest() {
    engine().RegisterScene(TableSetup::firstSceneName, [this] { ++firstSceneLoads; });
  }
  // A two-seat offline table dealt and under way.
  void Deal() {
    PlayerPreference::InitialiseOnFirstLaunch();  // the wallet's starting coins
    PlayerProfile::SetCoins(1000);
    engine::PlayerPrefs::SetString("DefaultCoins", "Given");
    Build();
    setup->StartGameImmediately_PlayOffline();
    Advance(kFirstTurnDelay + kMatchLiveDelay + 0.5);
    ASSERT_TRUE(game->mIsInMatch);
  }
  void Lose() {
    game->DeclareRemotePlayerAsWinner("", Turn::Turn2, 2);
    ASSERT_TRUE(Shown(game->scene().mResultScreen));
  }
  std::string Countdown() const { return setup->panels().mRematchTimerLabel->text; }
  int firstSceneLoads = 0;
};

TEST_F(OfflineRematchTest, TheCountdownEndsInANewMatchWithTheStakePaidAgain) {
  Deal();
  Lose();
  if (HasFatalFailure()) return;
  const int coins = game->GetCoins();
  const int wallet = PlayerProfile::totalCoins();
  Advance(0.5);
  EXPECT_EQ(Countdown(), "New match starts in 14");
  Advance(13.9);
  EXPECT_EQ(Countdown(), "New match starts in 0");
  EXPECT_TRUE(game->IsResultDeclared());
  Advance(0.7);
  EXPECT_FALSE(Shown(game->scene().mResultScreen));
  EXPECT_TRUE(Shown(game->scene().mGameScreen));
  EXPECT_FALSE(game->IsResultDeclared());
  EXPECT_EQ(setup->screenID(), ScreenID::Game);
  EXPECT_TRUE(TableSetup::isGameScreen);
  for (int seat = 0; seat < 2; ++seat) {
    EXPECT_EQ(game->table().hands[static_cast<size_t>(seat)].size(), rules::kCardsPerHand);
    EXPECT_EQ(game->table().lives[static_cast<size_t>(seat)], rules::kLivesPerSeat);
  }
  EXPECT_EQ(game->scene().mDeck->mCards.size(), static_cast<size_t>(rules::kPackSize));
  EXPECT_EQ(game->GetCoins(), coins - TableSetup::kQuickStartStake);
  EXPECT_EQ(PlayerProfile::totalCoins(), wallet - TableSetup::kQuickStartStake);
  EXPECT_EQ(firstSceneLoads, 0);
}

TEST_F(OfflineRematchTest, CoinsBelowTheStakeShowTheNotEnoughCoinsScreenInsteadOfTheCountdown) {
  Deal();
  if (HasFatalFailure()) return;
  PlayerProfile::SubtractCoins(PlayerProfile::totalCoins() - 10);  // spent elsewhere meanwhile
  Lose();
  if (HasFatalFailure()) return;
  EXPECT_EQ(setup->screenID(), ScreenID::NotEnoughCoinsForRematch);
  EXPECT_TRUE(Shown(setup->panels().mNotEnoughCoinsForRematchScreen));
  EXPECT_TRUE(Countdown().empty());
  Advance(20);
  EXPECT_TRUE(game->IsResultDeclared()) << "no rematch without the coins";
  ASSERT_TRUE(Tap(Find("NotEnoughCoinsForRematchScreen/Dialog/BackButton")));
  Advance(0.6);
  EXPECT_EQ(firstSceneLoads, 1);
}

}  // namespace
}  // namespace bluff::testing
