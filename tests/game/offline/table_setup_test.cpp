// The way into an offline table: the table choice, the stake taken once from the balance and
// the wallet, the computer seats dressed, the seat layout, the scene start from the hand-over,
// and the scene's balance hooks.
#include <algorithm>

#include "engine/core/engine.h"
#include "game/account/player_profile.h"
#include "game/economy/advert_service.h"
#include "game/economy/lucky_draw_hooks.h"
#include "game/scenes/spinners.h"
#include "game/table/computer_names.h"
#include "setup_fixture.h"

namespace bluff::testing {
namespace {

using TableSetup = GameSceneTest;

// Drives the offline way into a table as a player would, by set-up calls and taps on the fake
// clock, then reads the labels, seats and balances. Two sums are kept apart throughout: the
// scene's balance, game->Coins, which is stored as PlayerProfile::GetCoins, and the wallet,
// PlayerProfile::totalCoins. Stakes come out of both, while gifts and rewards reach the first
// alone. Stored values and hand-over flags have to be set before Build, whose first frame loads
// the balance. Here TableSetup names the fixture, so the class under test is written
// bluff::TableSetup. A separate test at the end covers the spinning pictures.
bool InList(std::span<const std::string_view> list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Both ends count: 9 to 15 accepts seven sprites. The index is found by building each candidate's
// sprite name and comparing, since the image holds only the name.
bool AvatarIn(const std::string& sprite, int first, int last) {
  for (int i = first; i <= last; ++i)
    if (sprite == bluff::TableSetup::AvatarSprite(i)) return true;
  return false;
}

TEST_F(TableSetup, ATableDearerThanTheBalanceOnlyOpensTheNotEnoughCoinsWindow) {
  PlayerProfile::SetCoins(40);
  // Marks the starting coins as already given, so that Build loads the 40 set above. Without the
  // mark the balance starts at kFirstRunCoins, as in the next test.
  engine::PlayerPrefs::SetString("DefaultCoins", "Given");
  Build();
  ASSERT_EQ(game->Coins, 40);
  const int wallet = PlayerProfile::totalCoins();
  setup->OnSelectNoOfPlayers_AI();
  Advance(0.6);
  ASSERT_TRUE(Tap(Find("TableSelection/Dialog/Stakes/Table_50")));
  EXPECT_TRUE(Shown(setup->panels().mNotEnoughCoinsWindow));
  EXPECT_EQ(game->Coins, 40);
  EXPECT_EQ(PlayerProfile::GetCoins(), 40);
  EXPECT_EQ(PlayerProfile::totalCoins(), wallet);
  // The refused choice leaves no stake behind, so a later table starts from a clean seat.
  EXPECT_EQ(game->StakeAt(0), 0);
  EXPECT_TRUE(game->scene().mDeck->mCards.empty());  // no table was dealt
  Advance(0.6);
  ASSERT_TRUE(Tap(Find("NotEnoughCoinsWindow/Dialog/CloseButton")));
  Advance(0.6);
  EXPECT_FALSE(Shown(setup->panels().mNotEnoughCoinsWindow));
}

TEST_F(TableSetup, QuickOfflineStartIsTwoSeatsAtFifty) {
  Build();
  ASSERT_EQ(game->Coins, GameManager::kFirstRunCoins);
  setup->StartGameImmediately_PlayOffline();
  EXPECT_EQ(game->mode(), Mode::TwoPlayer);
  EXPECT_TRUE(game->IsAIMode());
  EXPECT_EQ(game->StakeAt(0), 50);
  // The label shows the whole pot, not one stake: two seats at 50 make 100.
  EXPECT_EQ(setup->panels().mBetLabel->text, "Bet: 100");
  EXPECT_EQ(game->Coins, 4950);
  EXPECT_EQ(PlayerProfile::GetCoins(), 4950);
  // No first-launch initialisation ran in this test, so the wallet starts from 0 and ends at -50.
  EXPECT_EQ(PlayerProfile::totalCoins(), -50);  // the wallet pays the stake too, offline unchecked
  EXPECT_EQ(setup->screenID(), ScreenID::Game);
  EXPECT_TRUE(bluff::TableSetup::isGameScreen);
  EXPECT_EQ(game->scene().mDeck->mCards.size(), 48u);
  Advance(5);
  EXPECT_TRUE(game->mIsInMatch);
  EXPECT_EQ(game->LocalHandSize(), 12);
}

TEST_F(TableSetup, TheHandOverOpensAFourSeatTableASecondAfterTheSceneStarts) {
  // The hand-over travels in these static values, so they must be in place before the scene is
  // built. The fixture resets them before and after each test.
  Game::PlayWithBots = true;
  Game::NoOfPlayers = 4;
  Game::BetAmtForGame = 100;
  Build(/*fromHandOver=*/true);
  // 0.8 s and then 0.3 s more bracket the one-second delay: no cards at 0.8, a table at 1.1.
  Advance(0.8);
  EXPECT_TRUE(game->scene().mDeck->mCards.empty());
  Advance(0.3);
  ASSERT_EQ(game->mode(), Mode::FourPlayer);
  EXPECT_EQ(game->Coins, GameManager::kFirstRunCoins - 100);
  // Four seats at 100 each give 400, and the table's coins must agree with the label.
  EXPECT_EQ(setup->panels().mBetLabel->text, "Bet: 400");
  EXPECT_EQ(game->GetTableCoins(), 400);
  EXPECT_TRUE(InList(FirstGirlsNames(), game->scene().mProfileNames[1]->text));
  EXPECT_TRUE(InList(BoysNames(), game->scene().mProfileNames[2]->text));
  EXPECT_TRUE(InList(SecondGirlsNames(), game->scene().mProfileNames[3]->text));
  // Names and pictures go together: positions 1 and 3 take girls' names with sprites 9 to 15,
  // position 2 a boy's name with 0 to 7. Sprite 8 is in neither range.
  EXPECT_TRUE(AvatarIn(game->scene().mProfileSprites[1]->sprite, 9, 15));
  EXPECT_TRUE(AvatarIn(game->scene().mProfileSprites[2]->sprite, 0, 7));
  EXPECT_TRUE(AvatarIn(game->scene().mProfileSprites[3]->sprite, 9, 15));
  for (engine::Image* timer : game->scene().mPlayerTimersImage)
    EXPECT_FALSE(timer->gameObject()->activeSelf());
  EXPECT_EQ(game->scene().mPlayerBluffs[2]->transform().localPosition.x,
            bluff::TableSetup::kFourSeatMarkerPlace.x);
  EXPECT_EQ(game->scene().mPlayerBluffs[2]->transform().localPosition.y,
            bluff::TableSetup::kFourSeatMarkerPlace.y);
  Advance(60);  // the computer seats play on their own
  // Nobody taps for the local seat, so play may be waiting there after a minute; otherwise a
  // computer seat must have laid by then.
  EXPECT_TRUE(game->scene().mAIManager->moves().lays > 0 || game->isLocalTurn);
}

TEST_F(TableSetup, ScenesWithoutTheOfflineChoiceWaitForTheOnlineLayer) {
  Game::FindOnlineMatch = true;
  Build(true);
  // Past the one-second start of the previous test, so an offline table would have been dealt by
  // now if one were coming.
  Advance(1.5);
  EXPECT_FALSE(game->IsAIMode());
  EXPECT_TRUE(game->scene().mDeck->mCards.empty());
  EXPECT_EQ(game->Coins, GameManager::kFirstRunCoins);
}

// One row per table size. With two seats, {2, 1, 2, ...} means that the seat at position 1 moves
// to the home of position 2, while positions 2 and 3 are hidden.
struct LayoutCase {
  int seats;
  int movedPosition, toHomeOf;  // -1: nothing moves
  std::vector<bool> seatShown;
};

class SeatLayout : public GameSceneTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SeatLayout, SeatsFollowTheirHands) {
  const LayoutCase& c = GetParam();
  Build();
  // Taken before any layout is applied, because SetOfflineTableSettings moves the seats.
  std::array<engine::Vec3, 4> home;
  for (size_t i = 0; i < 4; ++i)
    home[i] = setup->panels().mSeatObjects[i]->transform().localPosition;
  game->SetMode(ModeForSeats(c.seats));
  // Only the local seat gets a stake here; the settings call must copy it to the other seats in
  // play.
  game->SetSeatStake(0, 10);
  setup->SetOfflineTableSettings();
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(setup->panels().mSeatObjects[i]->activeSelf(), c.seatShown[i]) << i;
    const engine::Vec3 expected =
        static_cast<int>(i) == c.movedPosition ? home[static_cast<size_t>(c.toHomeOf)] : home[i];
    EXPECT_EQ(setup->panels().mSeatObjects[i]->transform().localPosition.x, expected.x) << i;
    EXPECT_EQ(setup->panels().mSeatObjects[i]->transform().localPosition.y, expected.y) << i;
  }
  // Compares two truths, so it also fails if an unused seat gets the stake: with three seats,
  // positions 1 and 2 hold 10 and position 3 does not.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(game->StakeAt(i) == 10, i < c.seats);
  // A later table of four puts every seat home again.
  game->SetMode(Mode::FourPlayer);
  // This call starts from seats already moved, so home places must be remembered, not worked out
  // from where the seats stand now.
  setup->SetOfflineTableSettings();
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(setup->panels().mSeatObjects[i]->activeSelf());
    EXPECT_EQ(setup->panels().mSeatObjects[i]->transform().localPosition.x, home[i].x);
  }
}

INSTANTIATE_TEST_SUITE_P(Seats, SeatLayout,
                         ::testing::Values(LayoutCase{2, 1, 2, {true, true, false, false}},
                                           LayoutCase{3, 2, 3, {true, true, true, false}},
                                           LayoutCase{4, -1, -1, {true, true, true, true}}));

TEST_F(TableSetup, SeatCountButtonsTickTheChoiceAndFillItOverFiveFrames) {
  Build();
  setup->OnSelectNoOfPlayers_AI();
  Advance(0.6);
  ASSERT_TRUE(Tap(Find("TableSelection/Dialog/SeatCount_AI/3Players")));
  EXPECT_EQ(game->mode(), Mode::ThreePlayer);
  EXPECT_FALSE(setup->panels().mSeatTicks_AI[0]->gameObject()->activeSelf());
  EXPECT_TRUE(setup->panels().mSeatTicks_AI[1]->gameObject()->activeSelf());
  EXPECT_FALSE(setup->panels().mSeatTicks_AI[2]->gameObject()->activeSelf());
  // Tap runs one frame itself, so this looks one frame after the choice, with the fill still under
  // way.
  EXPECT_LT(setup->panels().mSeatTicks_AI[1]->fillAmount, 1.f);
  Frames(5);
  EXPECT_FLOAT_EQ(setup->panels().mSeatTicks_AI[1]->fillAmount, 1.f);
  ASSERT_TRUE(Tap(Find("TableSelection/Dialog/Stakes/Table_100")));
  // The new seat count enters the pot: 3 x 100.
  EXPECT_EQ(setup->panels().mBetLabel->text, "Bet: 300");
  EXPECT_FALSE(Shown(setup->panels().mTableSelection));
}

TEST_F(TableSetup, GiftsAndRewardsGoToTheScenesBalanceOnly) {
  Build();
  const int wallet = PlayerProfile::totalCoins();
  LuckyDrawHooks::GiftChips(250);
  EXPECT_EQ(game->Coins, GameManager::kFirstRunCoins + 250);
  EXPECT_EQ(PlayerProfile::GetCoins(), game->Coins);
  EXPECT_FALSE(engine::PlayerPrefs::GetString(bluff::TableSetup::kPlayDateKey).empty());

  setup->OnShowRewardVideo();  // no advert is ready: nothing opens
  EXPECT_FALSE(Shown(setup->panels().mRewardCoinsWindow));

  // Answers at once, inside the call, so the reward window can be checked without waiting. The 500
  // passed here is not what gets paid: the balance rises by 1000 below.
  struct WatchedVideo : IAdvertService {
    void ShowRewardedVideo(std::function<void(RewardAdCallback)> done) override {
      done({true, 500});
    }
  } video;
  SetAdvertService(&video);
  setup->OnShowRewardVideo();
  // Cleared before the next ASSERT, which may leave the test early and would otherwise keep a
  // pointer to a destroyed local object.
  SetAdvertService(nullptr);
  ASSERT_TRUE(Shown(setup->panels().mRewardCoinsWindow));
  EXPECT_EQ(setup->screenID(), ScreenID::RewardCoins);
  Advance(0.6);
  setup->CloseRewardedCoins();
  EXPECT_EQ(game->Coins, GameManager::kFirstRunCoins + 250);  // paid when the window is gone
  Advance(0.6);
  EXPECT_FALSE(Shown(setup->panels().mRewardCoinsWindow));
  EXPECT_EQ(game->Coins, GameManager::kFirstRunCoins + 250 + 1000);
  EXPECT_EQ(PlayerProfile::GetCoins(), game->Coins);
  EXPECT_EQ(PlayerProfile::totalCoins(), wallet);
}

TEST_F(TableSetup, ProfileDefaultsToAGuestAndIsStored) {
  Build();
  setup->LoadProfile();
  EXPECT_EQ(game->scene().mProfileNames[0]->text, "Guest");
  EXPECT_EQ(game->scene().mProfileSprites[0]->sprite, bluff::TableSetup::AvatarSprite(0));
  EXPECT_EQ(engine::PlayerPrefs::GetString("Name"), "Guest");
  setup->SetProfileDetails(5, "Ada");
  // With the label emptied, "Ada" can only come back from the store.
  game->scene().mProfileNames[0]->text.clear();
  setup->LoadProfile();
  EXPECT_EQ(game->scene().mProfileNames[0]->text, "Ada");
  EXPECT_EQ(game->scene().mProfileSprites[0]->sprite, bluff::TableSetup::AvatarSprite(5));
}

}  // namespace
}  // namespace bluff::testing

namespace bluff::testing {
namespace {

using Spinners = testsupport::EngineTest;

TEST_F(Spinners, TurnAtTheirRatesAndKeepAttachedPicturesUpright) {
  auto* wheel = engine::GameObject::Create("Wheel")->AddComponent<RotationHandler>();
  auto* ring = engine::GameObject::Create("Ring")->AddComponent<RotationAnimation>();
  ring->speed = -120;
  for (int k = 0; k < 4; ++k)
    ring->attached[static_cast<size_t>(k)] =
        engine::GameObject::Create("Avatar" + std::to_string(k), ring->gameObject());
  Frames(30, 0.05f);  // 1.5 s of frames (the first one starts them)
  // The first of the 30 frames only starts the motion, leaving 29 x 0.05 = 1.45 s: 87 degrees at
  // 60 a second, and -174 for the ring at -120. Each tolerance is slightly more than one frame's
  // turn, 3 and 6 degrees.
  EXPECT_NEAR(wheel->transform().localRotationZ, 60.f * 1.45f, 3.5f);
  EXPECT_NEAR(ring->transform().localRotationZ, -120.f * 1.45f, 7.f);
  for (engine::GameObject* avatar : ring->attached) {
    // Upright on the canvas: its own turn undoes the ring's.
    EXPECT_FLOAT_EQ(avatar->transform().localRotationZ + ring->transform().localRotationZ, 0.f);
  }
  // Ten more seconds at -120 a second add -1200 degrees, so staying under 360 shows that the angle
  // is wrapped.
  Frames(200, 0.05f);
  EXPECT_LT(std::abs(ring->transform().localRotationZ), 360.f);
}

}  // namespace
}  // namespace bluff::testing
