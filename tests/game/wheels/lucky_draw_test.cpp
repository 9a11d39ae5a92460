// The game scene's lucky draw with its HUD, on the fake clock and the wheels' own clock: the coins
// button opens it and the back key closes it; a spin is offered once per 30 minutes and a clock
// set back never offers one early; the wheel stops on the drawn prize, which is paid into the
// scene's balance once, also when the app was closed while the wheel turned.
#include <memory>
#include <optional>
#include <set>

#include "engine/core/engine.h"
#include "game/economy/spin_wheel.h"
#include "game/economy/wheel_clock.h"
#include "game/economy/wheel_model.h"
#include "game/ui/game_scene_ui_controller.h"
#include "game/ui/localization.h"
#include "hud_fixture.h"

namespace bluff::testing {
namespace {

constexpr wheel::Ticks kSecond = wheel::kTicksPerSecond;
const wheel::Ticks kT = wheel::TicksFromCivil(2026, 12, 24, 15, 0, 0);

class LuckyDrawTest : public HudTest {
 protected:
  LuckyDrawTest() : HudTest(2, 50) {
    wheel::SetClockForTesting([this] { return now_; });
    UntilMatchStarts();
  }
  ~LuckyDrawTest() override { wheel::SetClockForTesting({}); }

  SpinWheel& wheel() { return *engine().FindObjectOfType<SpinWheel>(); }
  engine::GameObject* panel() { return setup->panels().mLuckyDrawWindow; }
  bool Open() { return panel()->activeInHierarchy(); }
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 30) Frame(1.f / 30);
  }
  void OpenLuckyDraw() {
    setup->OnLuckyDraw();
    Run(0.6);
  }
  // Spins and runs until the wheel stops; the won-amount label's texts on the way.
  std::vector<std::string> SpinToTheEnd() {
    std::vector<std::string> counted;
    wheel().SpinTheWheel();
    EXPECT_TRUE(wheel().spinning());
    for (int i = 0; i < 30 * 20 && wheel().spinning(); ++i) Frame(1.f / 30);
    EXPECT_FALSE(wheel().spinning());
    for (int i = 0; i < 30; ++i) {
      Frame(1.f / 30);
      const std::string& text = wheel().mSpinValueLabel->text;
      if (counted.empty() || counted.back() != text) counted.push_back(text);
    }
    return counted;
  }
  float Rotation() { return wheel().wheelObject->transform().localRotationZ; }

  // The app is killed: the next run reads what the prefs file holds and builds the scene anew.
  void KillAndStartAgain() {
    const std::filesystem::path file = engine::PlayerPrefs::store()->file();
    engine::GameObject::DestroyImmediate(hud.canvas);
    engine::GameObject::DestroyImmediate(game->gameObject());
    restarted_.push_back(std::make_unique<engine::PrefsStore>(file));
    restarted_.back()->Load();
    scope_.reset();
    scope_.emplace(restarted_.back().get());
    game = BuildGameScene();
    setup = game->GetComponent<TableSetup>();
    hud = BuildGameSceneHUD(game);
    Run(0.5);
  }

  wheel::Ticks now_ = kT;
  std::vector<std::unique_ptr<engine::PrefsStore>> restarted_;
  std::optional<engine::ScopedPrefsStore> scope_;
};

TEST_F(LuckyDrawTest, TheCoinsButtonOpensItOverTheTableAndTheBackKeyClosesIt) {
  ASSERT_TRUE(Shown("GameplayScreen/CoinsButton"));
  ASSERT_TRUE(events().Tap(hud.canvas->FindChild("GameplayScreen/CoinsButton")));
  Run(0.8);
  EXPECT_TRUE(Open());
  EXPECT_EQ(setup->screenID(), ScreenID::LuckyDraw);
  EXPECT_TRUE(wheel().spinAllowed()) << "no spin yet: the first is free to take";
  EXPECT_EQ(wheel().differenceLabel->text, GetLocTxt(LKeys::READY));
  Back();
  Run(0.8);
  EXPECT_FALSE(Open());
  EXPECT_FALSE(controller().gamePaused()) << "the back key closed the wheel, not the table";
}

struct WaitCase {
  const char* name;
  wheel::Ticks lastSpin;  // "PlayDate", relative to the clock
  wheel::Ticks seen;      // the latest time the wheel saw, relative to the clock; 0: none stored
  bool allowed;
  const char* countdown;  // the label; empty: "Ready!"
};
void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.name;
}

class LuckyDrawWaitTest : public LuckyDrawTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(LuckyDrawWaitTest, ASpinIsOfferedOncePerIntervalAndNeverEarlierForAClockSetBack) {
  const WaitCase& c = GetParam();
  engine::PlayerPrefs::SetString(SpinWheel::kPlayDateKey, wheel::PlayDateText(now_ + c.lastSpin));
  if (c.seen != 0)
    engine::PlayerPrefs::SetString(SpinWheel::kPlayDateSeenKey, wheel::TicksText(now_ + c.seen));
  OpenLuckyDraw();
  EXPECT_EQ(wheel().spinAllowed(), c.allowed);
  EXPECT_EQ(wheel().differenceLabel->text,
            *c.countdown ? std::string(c.countdown) : GetLocTxt(LKeys::READY));
  wheel().SpinTheWheel();
  EXPECT_EQ(wheel().spinning(), c.allowed) << "the spin itself checks the wait";
}

INSTANTIATE_TEST_SUITE_P(
    Waits, LuckyDrawWaitTest,
    ::testing::Values(WaitCase{"OneSecondEarly", -1799 * kSecond, 0, false, "0:0:1"},
                      WaitCase{"JustPast", -1801 * kSecond, 0, true, ""},
                      WaitCase{"TwentyNineMinutesFiveLeft", -55 * kSecond, 0, false, "0:29:5"},
                      // The clock was set back past the last spin: the full wait, not "Ready!".
                      WaitCase{"ClockBehindTheLastSpin", 3600 * kSecond, 0, false, "0:30:0"},
                      // Set back after the wheel saw a later time: the wait stands still there.
                      WaitCase{"ClockBehindWhatWasSeen", 500 * kSecond, 1000 * kSecond, false,
                               "0:21:40"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LuckyDrawTest, ForEverySeedTheWheelStopsOnTheDrawnPrizeAndPaysItOnce) {
  std::set<int> items;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    engine().random().Seed(seed);
    OpenLuckyDraw();
    ASSERT_TRUE(wheel().spinAllowed()) << "seed " << seed;
    const int before = PlayerProfile::GetCoins();
    const std::vector<std::string> counted = SpinToTheEnd();
    const int item = wheel().itemNumber();
    const int prize = wheel().prize[static_cast<size_t>(item)];
    items.insert(item);
    const int sectors = static_cast<int>(wheel().prize.size());
    EXPECT_EQ(wheel::SectorUnderPointer(Rotation(), sectors, 0), item) << "seed " << seed;
    // The prize's own label stands under the pointer.
    const engine::Vec2 at =
        wheel().prizeValue[static_cast<size_t>(item)]->transform().anchoredPosition();
    const float degrees = std::atan2(at.y, at.x) * 180.f / 3.14159265f + Rotation();
    EXPECT_NEAR(wheel::Normalized(degrees), wheel::kPointerAngle, 0.5f) << "seed " << seed;
    EXPECT_EQ(wheel().prizeValue[static_cast<size_t>(item)]->text, std::to_string(prize));
    // The won amount counts up in steps of 50 to the prize, then the coins can be collected.
    ASSERT_FALSE(counted.empty());
    for (size_t k = 1; k < counted.size(); ++k)
      EXPECT_EQ(std::stoi(counted[k]) - std::stoi(counted[k - 1]), SpinWheel::kCountStep);
    EXPECT_EQ(counted.back(), std::to_string(prize));
    EXPECT_TRUE(wheel().mCollectButton->interactable);
    EXPECT_EQ(PlayerProfile::GetCoins(), before + prize) << "seed " << seed;
    EXPECT_EQ(game->GetCoins(), before + prize);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(SpinWheel::kPendingPrizeKey));
    wheel().SpinTheWheel();
    EXPECT_FALSE(wheel().spinning()) << "one spin per interval";
    setup->CloseLuckyDraw();
    now_ += 1801 * kSecond;
  }
  EXPECT_GE(items.size(), 3u) << "the seeds should not all draw the same prize";
}

TEST_F(LuckyDrawTest, APrizeLeftUnpaidWhenTheAppClosedIsPaidOnceAtTheNextStart) {
  engine::PlayerPrefs::Save();
  const int before = PlayerProfile::GetCoins();
  OpenLuckyDraw();
  wheel().SpinTheWheel();
  ASSERT_TRUE(wheel().spinning());
  const int prize = wheel().prize[static_cast<size_t>(wheel().itemNumber())];
  Run(1);
  ASSERT_TRUE(wheel().spinning());
  KillAndStartAgain();  // the new table takes its stake a second after the start, not yet
  EXPECT_EQ(PlayerProfile::GetCoins(), before + prize);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(SpinWheel::kPendingPrizeKey));
  // The spin counted: no other is offered before the interval is over.
  OpenLuckyDraw();
  EXPECT_FALSE(wheel().spinAllowed());
  Run(2);
  const int settled = PlayerProfile::GetCoins();
  engine::PlayerPrefs::Save();
  KillAndStartAgain();
  EXPECT_EQ(PlayerProfile::GetCoins(), settled) << "paid once, not at every start";
}

}  // namespace
}  // namespace bluff::testing
