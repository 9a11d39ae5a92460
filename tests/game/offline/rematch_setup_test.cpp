// The rematch in the game scene, without a room service: an offline table's result counts 15 s
// down and the table plays again, the stake paid once more; a player whose coins no longer cover
// the stake gets the not-enough-coins screen instead, whose back key leads away; and the
// arithmetic of the wishes: the master speaks for its substitutes, each wish lands at the position
// its seat shows at, and the last one agrees the rematch.
#include "game/account/player_preference.h"
#include "game/account/player_profile.h"
#include "game/scenes/game_scene_back.h"
#include "recording_network.h"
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

// A master client's room, three seats full, that records the wishes sent and the starts.
class WishNetwork : public RecordingNetwork {
 public:
  bool InRoom() const override { return true; }
  int PlayerCount() const override { return 3; }
  void SendRematchWish(Turn seat) override { wishes.push_back(seat); }
  void StartOnlineMatch() override { ++starts; }
  std::vector<Turn> wishes;
  int starts = 0;
};

// Three seats, the master at Turn2 and Turn1 a substitute: the master's second wish names Turn1
// (its position 3), and a wish lands at the position its seat shows at on this client.
TEST_F(OfflineRematchTest, TheMasterSpeaksForItsSubstituteAndWishesLandAtTheirSeatsPositions) {
  Deal();
  if (HasFatalFailure()) return;
  WishNetwork network;
  network.master = true;
  game->SetNetwork(&network);
  game->SetMode(Mode::ThreePlayer);
  game->SetLocalSeat(Turn::Turn2);
  game->SetAIMode(false);
  game->SetSubstitute(2, true);  // position 3: seat (1 + 3 - 1) mod 3, Turn1
  setup->OnRematchOffered();
  setup->OnRematch();
  EXPECT_EQ(network.wishes, (std::vector<Turn>{Turn::Turn2, Turn::Turn1}));
  EXPECT_EQ(setup->screenID(), ScreenID::WaitingForRematch);
  EXPECT_TRUE(Shown(game->scene().mRematchWaitScreen));
  setup->OnRematchWanted(Turn::Turn2);
  setup->OnRematchWanted(Turn::Turn1);
  EXPECT_TRUE(setup->WantsRematchAt(0));
  EXPECT_FALSE(setup->WantsRematchAt(1));
  EXPECT_TRUE(setup->WantsRematchAt(2));
  EXPECT_EQ(network.starts, 0) << "Turn3 has not asked yet";
  setup->OnRematchWanted(Turn::Turn3);
  EXPECT_EQ(network.starts, 1);
  EXPECT_EQ(setup->rematchStage(), TableSetup::RematchStage::Agreed);
  EXPECT_TRUE(game->mIsARematch);
  EXPECT_FALSE(Shown(game->scene().mRematchWaitScreen));
  EXPECT_FALSE(setup->WantsRematchAt(0)) << "the wishes are spent";
  game->SetNetwork(nullptr);
}

}  // namespace
}  // namespace bluff::testing
