// From the title scene's table choice to a played match and back; the stored table choices; the
// rate prompt at its launch counts.
#include "engine/services/player_prefs.h"
#include "game/table/game_manager.h"
#include "game/ui/game_scene_ui_controller.h"
#include "title_fixture.h"
#include "touch_player.h"

namespace bluff::testing {
namespace {

class TitleTable : public TitleTest {
 protected:
  // A returning player of the offline game mode: straight to the main menu.
  void ToTheMainMenu() {
    UseConfig(/*online=*/false);
    PlayerPreference::isLoggedIn(true);
    PlayerPreference::defaultLangSelected(true);
    PlayerPreference::playerName("Tove");
    Launch();
    ASSERT_TRUE(Until([&] { return OnMainMenu(); }));
  }
  int Stored(const char* key) { return engine::PlayerPrefs::GetInt(key, -1); }
};

TEST_F(TitleTable, AnOfflineTableIsPlayedToItsEndAndTheMainMenuShowsTheNewBalance) {
  ToTheMainMenu();
  const int before = PlayerProfile::totalCoins();
  EXPECT_EQ(title().mainMenuCoinsLabel->text, std::to_string(before));

  Tap("MainMenuScreen/Tables/OfflineTable/EditButton");
  Tap("MainMenuScreen/TableScreen/3Players");
  Tap("MainMenuScreen/TableScreen/Stakes/Stake_100");
  EXPECT_EQ(Stored("Table2NOP"), 3);
  EXPECT_EQ(Stored("Table2Coins"), 100);
  EXPECT_EQ(title().mNumberOfPlayersLabel[1]->text, "3");
  EXPECT_EQ(title().mCoinsTextLabel[1]->text, "100");
  Tap("MainMenuScreen/Tables/OfflineTable/PlayButton");
  ASSERT_TRUE(Until([&] { return engine().FindObjectOfType<GameManager>() != nullptr; }));
  EXPECT_TRUE(Game::PlayWithBots);
  EXPECT_FALSE(Game::FindOnlineMatch);
  EXPECT_EQ(Game::NoOfPlayers, 3);
  EXPECT_EQ(Game::BetAmtForGame, 100);

  GameManager* game = engine().FindObjectOfType<GameManager>();
  sim::TouchPlayer player(*game, events(), 7);
  FastForward(true, 2.f);
  ASSERT_TRUE(RunUntil(
      [&] {
        player.Act();
        return game->IsResultDeclared();
      },
      3600));
  EXPECT_EQ(game->GetMaxPlayers(), 3);
  FastForward(false);
  Wait(3);  // the result screen comes up
  // The result animation of the match's outcome, over the result page.
  auto* hud = engine().FindObjectOfType<GameSceneUIController>();
  ASSERT_TRUE(hud && hud->gameOverPanel);
  const bool won = game->LocalSeatIs(game->mWinnerTurn);
  EXPECT_EQ(hud->gameOverPanel->winAnimationScreen->activeInHierarchy(), won);
  EXPECT_EQ(hud->gameOverPanel->looseAnimationScreen->activeInHierarchy(), !won);
  engine::GameObject* next = engine::GameObject::Find("ContinueButton");
  ASSERT_NE(next, nullptr);
  next->GetComponent<MarloUiFramework::UIButton>()->onButtonPress.Invoke();
  ASSERT_TRUE(Until([&] { return OnMainMenu(); }));
  Wait(1.5);  // the coins label's tween
  const int after = PlayerProfile::totalCoins();
  EXPECT_NE(after, before);
  EXPECT_EQ(title().mainMenuCoinsLabel->text, std::to_string(after));
  EXPECT_EQ(title().mainMenuProfileNameLabel->text, "Tove");
}

// Quitting a match leads back to the title scene's main menu.
TEST_F(TitleTable, QuittingAMatchReturnsToTheMainMenu) {
  ToTheMainMenu();
  Tap("MainMenuScreen/Tables/OfflineTable/PlayButton");
  ASSERT_TRUE(Until([&] { return TableSetup::isGameScreen; }));
  Wait(1);
  auto* hud = engine().FindObjectOfType<GameSceneUIController>();
  ASSERT_NE(hud, nullptr);
  hud->QuitGame();
  Wait(1);
  ASSERT_EQ(DialogBody(), GetLocTxt(LKeys::QUITCONFIRMATION));
  Tap("YesButton", 1.5);
  ASSERT_TRUE(Until([&] { return OnMainMenu(); }));
  EXPECT_FALSE(engine().IsSceneLoaded(std::string(Game::GameScene)));
}

TEST_F(TitleTable, StakesAndCoinsDecideWhetherATableStarts) {
  PlayerPreference::coins(40);
  ToTheMainMenu();
  EXPECT_EQ(Stored("Table1NOP"), 2);  // the defaults written on the first visit
  EXPECT_EQ(Stored("Table3Coins"), 50);
  Tap("MainMenuScreen/Tables/OfflineTable/PlayButton");
  EXPECT_TRUE(Shown("MainMenuScreen/NotEnoughCoins"));
  EXPECT_FALSE(Shown("MainMenuScreen/Tables"));
  EXPECT_FALSE(engine().IsSceneLoaded(std::string(Game::GameScene)));
  Tap("MainMenuScreen/NotEnoughCoins/OkButton", 1.5);
  EXPECT_FALSE(Shown("MainMenuScreen/NotEnoughCoins"));
  EXPECT_TRUE(Shown("MainMenuScreen/Tables"));

  // A stake stored as 0 is rewritten with the defaults, with the seats.
  engine::PlayerPrefs::SetInt("Table2Coins", 0);
  engine::PlayerPrefs::SetInt("Table2NOP", 4);
  IntroScreenUIController::EnsureStoredTableDefaults();
  EXPECT_EQ(Stored("Table2Coins"), 50);
  EXPECT_EQ(Stored("Table2NOP"), 2);
}

struct RateCase {
  int launchesBefore;  // the stored count; this start adds one
  bool didRate;
  bool prompt;
};

class RatePrompt : public TitleTable, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RatePrompt, AppearsOnEveryFifthLaunchUntilThePlayerRates) {
  engine::PlayerPrefs::SetInt("launchCount", GetParam().launchesBefore);
  PlayerPreference::didRate(GetParam().didRate);
  ToTheMainMenu();
  EXPECT_EQ(PlayerPreference::launchCount(), GetParam().launchesBefore + 1);
  Wait(IntroScreenUIController::kRateDelay + 1);
  EXPECT_EQ(DialogBody() == GetLocTxt(LKeys::RATEUSREQUEST), GetParam().prompt);
}

INSTANTIATE_TEST_SUITE_P(LaunchCounts, RatePrompt,
                         ::testing::Values(RateCase{0, false, false}, RateCase{3, false, false},
                                           RateCase{4, false, true}, RateCase{6, false, false},
                                           RateCase{9, false, true}, RateCase{9, true, false},
                                           RateCase{14, false, true}));

TEST_F(TitleTable, TheRatePromptIsNotShownAgainAfterAnAnswer) {
  engine::PlayerPrefs::SetInt("launchCount", 4);
  ToTheMainMenu();
  Wait(IntroScreenUIController::kRateDelay + 1);
  ASSERT_EQ(DialogBody(), GetLocTxt(LKeys::RATEUSREQUEST));
  Tap("NoButton", 1.5);  // "Later"
  EXPECT_FALSE(DialogBox::showingDialog());
  EXPECT_FALSE(PlayerPreference::didRate());
  // Back on the main menu in the same run (as after a match): no second prompt.
  Tap("SettingsButton");
  Tap("SettingsScreen/BackButton");
  ASSERT_TRUE(OnMainMenu());
  Wait(IntroScreenUIController::kRateDelay + 1);
  EXPECT_FALSE(DialogBox::showingDialog());

  // A later run at the next count: the player rates, and then never again.
  Game::didShowRateUsDialog = false;
  engine::PlayerPrefs::SetInt("launchCount", 10);
  title().Rate();
  Wait(1);
  ASSERT_EQ(DialogBody(), GetLocTxt(LKeys::RATEUSREQUEST));
  Tap("YesButton", 1.5);
  EXPECT_TRUE(PlayerPreference::didRate());
  EXPECT_EQ(platform_.openedUrls().size(), 1u);
  Game::didShowRateUsDialog = false;
  engine::PlayerPrefs::SetInt("launchCount", 15);
  title().Rate();
  Wait(1);
  EXPECT_FALSE(DialogBox::showingDialog());
}

}  // namespace
}  // namespace bluff::testing
