// The HUD's pause page and sound switches, quitting, the coins label and the match count.
#include "engine/services/player_prefs.h"
#include "game/ui/localization.h"
#include "game/ui/sound_manager.h"
#include "hud_fixture.h"

namespace bluff::testing {
namespace {

// Checks the game scene's controller against stored state: the sound switches and their ticks, the
// quit dialog and its way to the title scene, the count of the coins label, and the matches and XP
// in the profile. The tests call the controller's methods and the dialog's handlers directly
// instead of tapping. Most checks depend on time, because pages animate while Game::tweeningUI is
// set and both the label and the match count wait for a delay, so the clock is advanced by chosen
// amounts between a call and its check.
constexpr int kXPPerMatch = 100;

class PauseTest : public HudTest {};

TEST_F(PauseTest, TickMarksShowTheStoredSwitchesWhenThePagePauses) {
  UntilMatchStarts();
  struct Case {
    int music, sfx;
  };
  // The four combinations are ordered so that each differs from the one before. A page that kept
  // its old ticks instead of reading the preferences on opening would fail on the next pass.
  for (const Case& c : {Case{1, 0}, Case{0, 1}, Case{1, 1}, Case{0, 0}}) {
    engine::PlayerPrefs::SetInt(SoundManager::kMusicEnabledKey, c.music);
    engine::PlayerPrefs::SetInt(SoundManager::kSFXEnabledKey, c.sfx);
    controller().TogglePauseScreen();
    Advance(1);
    ASSERT_TRUE(controller().gamePaused());
    EXPECT_EQ(controller().toggleMusicTickMark->activeSelf(), c.music == 1);
    EXPECT_EQ(controller().toggleSFXTickMark->activeSelf(), c.sfx == 1);
    controller().TogglePauseScreen();
    Advance(1);
    ASSERT_FALSE(controller().gamePaused());
  }
}

TEST_F(PauseTest, ATogglePressedWhileThePageAnimatesDoesNotFlip) {
  UntilMatchStarts();
  controller().TogglePauseScreen();
  Frame();
  // Proves that the second toggle falls inside the animation; on a settled page it would be an
  // ordinary close and the test would say nothing about the guard.
  ASSERT_TRUE(Game::tweeningUI);
  controller().TogglePauseScreen();
  EXPECT_TRUE(controller().gamePaused());
  Advance(1);
  EXPECT_TRUE(Shown("PauseScreen"));
}

TEST_F(PauseTest, SwitchesFlipTheStoredValueAndTheirTick) {
  UntilMatchStarts();
  CreateSoundManager();
  // Both values are stored as on before the page opens, so the first flip of each must switch it
  // off, and the second flip of music must bring it back.
  engine::PlayerPrefs::SetInt(SoundManager::kMusicEnabledKey, 1);
  engine::PlayerPrefs::SetInt(SoundManager::kSFXEnabledKey, 1);
  controller().TogglePauseScreen();
  Advance(1);
  controller().ToggleMusic();
  EXPECT_FALSE(SoundManager::IsMusicEnabled());
  EXPECT_FALSE(controller().toggleMusicTickMark->activeSelf());
  controller().ToggleSFX();
  EXPECT_FALSE(SoundManager::IsSFXEnabled());
  EXPECT_FALSE(controller().toggleSFXTickMark->activeSelf());
  controller().ToggleMusic();
  EXPECT_TRUE(SoundManager::IsMusicEnabled());
  EXPECT_TRUE(controller().toggleMusicTickMark->activeSelf());
}

class QuitTest : public HudTest {
 protected:
  Dialog& box() { return *DialogBox::mInst()->messageBox(); }
};

TEST_F(QuitTest, TheQuitDialogAsksAndCancelKeepsTheMatch) {
  UntilMatchStarts();
  controller().QuitGame();
  Advance(1);
  ASSERT_TRUE(DialogBox::showingDialog());
  EXPECT_EQ(box().title->text, ToUpperText(GetLocTxt(LKeys::QUIT)));
  EXPECT_EQ(box().body->text, GetLocTxt(LKeys::QUITCONFIRMATION));
  EXPECT_EQ(box().yesButtonText->text, GetLocTxt(LKeys::QUIT));
  EXPECT_EQ(box().noButtonText->text, GetLocTxt(LKeys::CANCEL));
  box().OnNo();
  Advance(2);
  EXPECT_FALSE(DialogBox::showingDialog());
  EXPECT_FALSE(DialogBox::showingLoadingScreen());
  EXPECT_FALSE(Loaded("IntroScene"));
}

TEST_F(QuitTest, YesShowsTheAdvertOverlayThenLeavesForTheTitleScene) {
  UntilMatchStarts();
  controller().TogglePauseScreen();
  Advance(1);
  controller().QuitGame();
  Advance(1);
  box().OnYes();
  // The overlay stands only between the answer and the scene change, so the test polls for it
  // instead of advancing a fixed time.
  ASSERT_TRUE(RunUntil([] { return DialogBox::showingLoadingScreen(); }, 2));
  EXPECT_EQ(box().loadingText->text, GameSceneUIController::kLoadingAdText);
  // An overlay that cannot be cancelled swallows the back key, so the player cannot stop the
  // leaving halfway.
  EXPECT_FALSE(box().canCancelLoadingScreen());
  ASSERT_TRUE(RunUntil([&] { return Loaded("IntroScene"); }, 3));
}

TEST_F(QuitTest, YesWhileAPageAnimatesStillLeaves) {
  UntilMatchStarts();
  controller().QuitGame();
  Advance(1);
  controller().TogglePauseScreen();  // the pause page starts to slide in...
  Frame();
  ASSERT_TRUE(Game::tweeningUI);
  box().OnYes();  // ...when the answer arrives
  EXPECT_TRUE(RunUntil([&] { return Loaded("IntroScene"); }, 4))
      << "a close ignored mid-animation would leave the player under the overlay";
}

// With the table's own changes (the stake) already counted over.
class CoinsLabelTest : public HudTest {
 protected:
  CoinsLabelTest() {
    UntilMatchStarts();
    Advance(2);
  }
};

TEST_F(CoinsLabelTest, CountsFromThePreviousToTheNewBalanceAndEndsOnIt) {
  struct Case {
    int from, to;
  };
  // A rise, a fall, the smallest step and no change. For {5000, 4900} the label shows 5000 at
  // once, lies between 4900 and 5000 midway and ends on 4900; {7, 7} must hold 7 throughout.
  for (const Case& c : {Case{100, 350}, Case{5000, 4900}, Case{0, 1}, Case{7, 7}}) {
    controller().OnPlayerCoinsUpdated(c.from, c.to);
    EXPECT_EQ(controller().gamePlayScreenCoinsLabel->text, std::to_string(c.from));
    Advance(GameSceneUIController::kCoinsTweenDelay + 0.3);
    const int mid = controller().shownCoins();
    // Only the range is checked, so the easing may change freely; min and max are needed because a
    // count can run downwards.
    EXPECT_TRUE(mid >= std::min(c.from, c.to) && mid <= std::max(c.from, c.to)) << mid;
    Advance(1);
    EXPECT_EQ(controller().gamePlayScreenCoinsLabel->text, std::to_string(c.to));
  }
}

TEST_F(CoinsLabelTest, ANewChangeMidwayStartsFromItsOwnPreviousValue) {
  controller().OnPlayerCoinsUpdated(0, 1000);
  Advance(0.5);
  // The second update must take over from the first: if the count towards 1000 went on beside it,
  // the label could end on the wrong balance.
  controller().OnPlayerCoinsUpdated(1000, 200);
  Advance(1.5);
  EXPECT_EQ(controller().gamePlayScreenCoinsLabel->text, "200");
}

TEST_F(CoinsLabelTest, TheStakeTakenFromTheWalletEndsOnItsBalance) {
  // The fixture's default stake of 100 is what left the wallet.
  EXPECT_EQ(PlayerProfile::totalCoins(), PlayerPreference::kFirstLaunchCoins - 100);
  EXPECT_EQ(controller().gamePlayScreenCoinsLabel->text,
            std::to_string(PlayerProfile::totalCoins()));
}

class MatchCountTest : public HudTest {};

TEST_F(MatchCountTest, AStartedMatchCountsOnceTwoSecondsAfterTheHudStarts) {
  // The two checks stand either side of the delay: with two seconds, at 1.9 s nothing is counted
  // and at 2.2 s one match is.
  Advance(GameSceneUIController::kCountMatchDelay - 0.1);
  EXPECT_EQ(PlayerProfile::gamesPlayed(), 0);
  Advance(0.3);
  EXPECT_EQ(PlayerProfile::gamesPlayed(), 1);
  EXPECT_EQ(PlayerProfile::playerXP(), kXPPerMatch);
  FastForward();
  // A further minute of fast play gives a repeated count the chance to show; matches and XP must
  // both stay where they were.
  Advance(60);
  EXPECT_EQ(PlayerProfile::gamesPlayed(), 1);
  EXPECT_EQ(PlayerProfile::playerXP(), kXPPerMatch);
}

TEST_F(MatchCountTest, CountsWhateverTheResult) {
  UntilMatchStarts();
  game->DeclareGameWinner(Turn::Turn3);
  Advance(3);
  EXPECT_EQ(PlayerProfile::gamesPlayed(), 1);
}

class MatchCountWithTableChoiceTest : public HudTest {
 protected:
  MatchCountWithTableChoiceTest() : HudTest(2, 50, true) {}
};

TEST_F(MatchCountWithTableChoiceTest, NothingCountsUntilATableIsChosen) {
  // Longer than the count delay, so a count that depended on the HUD's start alone would already
  // be visible.
  Advance(5);
  EXPECT_EQ(PlayerProfile::gamesPlayed(), 0) << "sitting at the table choice is not a match";
  setup->OnTableSelected(50);
  // Half a second is enough, because the delay since the HUD's start ran out during the wait at
  // the table choice and is not served again.
  Advance(0.5);
  EXPECT_EQ(PlayerProfile::gamesPlayed(), 1);
  Advance(5);
  EXPECT_EQ(PlayerProfile::gamesPlayed(), 1);
}

}  // namespace
}  // namespace bluff::testing
