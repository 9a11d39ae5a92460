// The daily-reward wheel in the title scene against the real bluff-backend, on the fake clock
// and the wheels' own clock: the free turn comes once per interval, also across a restart and
// with the device clock set back; for every seed the wheel stops on the drawn sector and the
// backend's wallet gets exactly that prize; a prize is paid once when the app closes during the
// spin (also after the payment reached the backend but its answer did not come back) and when
// the connection drops while the wheel turns.
#include <cmath>
#include <memory>
#include <optional>
#include <set>

#include "engine/services/prefs_store.h"
#include "engine/services/resources.h"
#include "game/economy/ads_manager.h"
#include "game/economy/advert_screens.h"
#include "game/economy/daily_reward_wheel.h"
#include "game/economy/wheel_clock.h"
#include "game/economy/wheel_model.h"
#include "title_fixture.h"

namespace bluff::testing {
namespace {

using Mode = backendtest::HttpProxy::Mode;
using wheel::Ticks;

constexpr Ticks kSecond = wheel::kTicksPerSecond;
constexpr Ticks kDay = 24 * 3600 * kSecond;
const Ticks kT = wheel::TicksFromCivil(2026, 12, 24, 9, 0, 0);
constexpr std::int64_t kStartingCoins = 1000;

class DailyWheelTest : public TitleTest {
 protected:
  DailyWheelTest() {
    wheel::SetClockForTesting([this] { return now_; });
    PlayerPreference::isLoggedIn(true);
    PlayerPreference::loginType(LoginType::Guest);
    PlayerPreference::defaultLangSelected(true);
    PlayerPreference::playerName("Wheeler");
  }
  ~DailyWheelTest() override {
    DestroyEngine();
    wheel::SetClockForTesting({});
  }

  void ToMainMenu() {
    Launch();
    ASSERT_TRUE(
        Until([&] { return OnMainMenu() && BackendManager::Current()->loggedInToCurrentSession(); },
              20s));
    Wait(0.5);
  }
  void OpenWheel() {
    Tap("MainMenuScreen/FreeRewardButton");
    ASSERT_TRUE(Shown("DailyRewardWindow"));
  }
  DailyRewardWheel& wheel() { return *title().freeRewardManager; }
  BackendManager& session() { return *BackendManager::Current(); }
  bool FreeTurnOffered() {
    return wheel().FreeTurnButton->gameObject()->activeInHierarchy() &&
           wheel().FreeTurnButton->interactable;
  }
  std::string Countdown() { return wheel().NextFreeTurnTimerText->text; }
  // A tap on the turn button that is showing, then the spin to its stop.
  void TurnAndLand(MarloUiFramework::UIButton* button) {
    ASSERT_TRUE(button->gameObject()->activeInHierarchy());
    Tap(button->gameObject()->name() == "FreeTurnButton"
            ? "DailyRewardWindow/Frame/Content/Side/FreeTurnButton"
            : "DailyRewardWindow/Frame/Content/Side/PaidTurnButton",
        0.1);
    ASSERT_TRUE(wheel().isSpinning());
    Wait(DailyRewardWheel::kSpinSeconds + 0.2);
    ASSERT_FALSE(wheel().isSpinning());
  }
  int Prize() { return wheel().Sectors[static_cast<size_t>(wheel().finalSector())].RewardValue; }
  void ExpectServerCoinsStay(std::int64_t coins) {
    ASSERT_TRUE(Until([&] { return ServerCoins(session()) == coins; })) << ServerCoins(session());
    PumpFor(300ms);
    EXPECT_EQ(ServerCoins(session()), coins);
  }

  // The app is killed (nothing more is saved) and started again over its prefs file; the title
  // scene logs in again with the stored login, to the same account.
  void KillAndStartAgain() {
    engine::GameObject::DestroyImmediate(session().gameObject());
    PlayerProfile::ResetForNewRun();
    restarted_.push_back(std::make_unique<engine::PrefsStore>(prefs_.dir() / "prefs.json"));
    ASSERT_EQ(restarted_.back()->Load(), engine::PrefsStore::LoadResult::Loaded);
    scope_.reset();
    scope_.emplace(restarted_.back().get());
    live_.proxy().SetMode(Mode::kForward);
    ToMainMenu();
  }

  Ticks now_ = kT;
  std::vector<std::unique_ptr<engine::PrefsStore>> restarted_;
  std::optional<engine::ScopedPrefsStore> scope_;
};

TEST_F(DailyWheelTest, TheFreeTurnComesOncePerIntervalAcrossARestartAndWithTheClockSetBack) {
  ToMainMenu();
  OpenWheel();
  // The first opening starts the wait.
  EXPECT_FALSE(FreeTurnOffered());
  EXPECT_EQ(Countdown(), "24:00:00");
  now_ = kT + kDay - kSecond;
  Wait(0.1);
  EXPECT_FALSE(FreeTurnOffered());
  EXPECT_EQ(Countdown(), "00:00:01");
  now_ = kT + kDay;
  Wait(2.2);  // the buttons follow within their refresh
  ASSERT_TRUE(FreeTurnOffered());
  EXPECT_EQ(Countdown(), GetLocTxt(LKeys::READY));
  const std::int64_t before = ServerCoins(session());
  TurnAndLand(wheel().FreeTurnButton);
  ExpectServerCoinsStay(before + Prize());
  EXPECT_FALSE(FreeTurnOffered());
  EXPECT_EQ(Countdown(), "24:00:00");

  // Three days back: no turn, and the wait stands still instead of growing.
  now_ = kT - 2 * kDay;
  Wait(2.2);
  EXPECT_FALSE(FreeTurnOffered());
  EXPECT_EQ(Countdown(), "24:00:00");

  // A new run over the same file knows the last turn and the latest time seen.
  KillAndStartAgain();
  OpenWheel();
  EXPECT_FALSE(FreeTurnOffered());
  EXPECT_EQ(Countdown(), "24:00:00");
  now_ = kT + 2 * kDay - kSecond;
  Wait(2.2);
  EXPECT_FALSE(FreeTurnOffered());
  now_ = kT + 2 * kDay;
  Wait(2.2);
  ASSERT_TRUE(FreeTurnOffered());
  TurnAndLand(wheel().FreeTurnButton);
  Wait(DailyRewardWheel::kReadyAfterStop + 0.2);
  EXPECT_FALSE(FreeTurnOffered()) << "one turn per interval";
  EXPECT_TRUE(wheel().PaidTurnButton->gameObject()->activeInHierarchy());
}

TEST_F(DailyWheelTest, ForEverySeedTheWheelStopsOnTheDrawnSectorAndPaysThatPrize) {
  ToMainMenu();
  OpenWheel();
  const int sectors = static_cast<int>(wheel().Sectors.size());
  std::set<int> drawn;
  // The menu's coin label counts from what it showed to the new balance, never from 0.
  std::vector<std::pair<int, int>> moves;
  auto sub = PlayerProfile::SubscribeCoinEvents([&](int from, int to) {
    moves.push_back({from, to});
  });
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    engine().random().Seed(seed * 7919);
    const std::int64_t before = ServerCoins(session());
    TurnAndLand(wheel().PaidTurnButton);
    const int sector = wheel().finalSector();
    drawn.insert(sector);
    const float rotation = wheel().Circle->transform().localRotationZ;
    EXPECT_EQ(wheel::SectorUnderPointer(rotation, sectors, DailyRewardWheel::kStopOffset), sector)
        << "seed " << seed;
    // The drawn sector's own label is the one under the pointer, and shows the prize.
    engine::Text* label = wheel().Sectors[static_cast<size_t>(sector)].ValueTextObject;
    const engine::Vec2 at = label->transform().anchoredPosition();
    EXPECT_NEAR(wheel::Normalized(std::atan2(at.y, at.x) * 180.f / 3.14159265f + rotation),
                wheel::kPointerAngle, 0.5f)
        << "seed " << seed;
    EXPECT_EQ(label->text, std::to_string(Prize()));
    EXPECT_EQ(wheel().DeltaCoinsText->text, "+" + std::to_string(Prize()));
    ExpectServerCoinsStay(before - wheel().TurnCost + Prize());
    Wait(DailyRewardWheel::kReadyAfterStop + 0.2);
    EXPECT_EQ(wheel().CurrentCoinsText->text, std::to_string(PlayerProfile::totalCoins()));
    EXPECT_EQ(PlayerProfile::totalCoins(), ServerCoins(session()));
  }
  EXPECT_GE(drawn.size(), 2u) << "the seeds should not all draw one sector";
  ASSERT_GE(moves.size(), 10u);  // a cost and a prize per turn
  for (size_t k = 1; k < moves.size(); ++k) EXPECT_EQ(moves[k].first, moves[k - 1].second);
}

struct CloseCase {
  const char* name;
  bool paymentReachedTheBackend;  // its answer never came back before the app closed
};
void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

class DailyWheelCloseTest : public DailyWheelTest,
                            public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DailyWheelCloseTest, APrizeIsPaidOnceWhenTheAppClosesDuringTheSpin) {
  ToMainMenu();
  OpenWheel();
  ASSERT_EQ(ServerCoins(session()), kStartingCoins);
  const int cost = wheel().TurnCost;
  Tap("DailyRewardWindow/Frame/Content/Side/PaidTurnButton", 0.1);
  ASSERT_TRUE(wheel().isSpinning());
  const int prize = Prize();
  // Real time for the server, no game time: the wheel goes on turning only in frames.
  const auto serverHolds = [&](std::int64_t coins) {
    return backendtest::PumpUntil([] {}, [&] { return ServerCoins(session()) == coins; });
  };
  ASSERT_TRUE(serverHolds(kStartingCoins - cost));
  if (GetParam().paymentReachedTheBackend) {
    live_.proxy().SetMode(Mode::kForwardLate, -1, 3s);
    Wait(DailyRewardWheel::kSpinSeconds);
    ASSERT_TRUE(serverHolds(kStartingCoins - cost + prize));
  } else {
    Wait(1);
    ASSERT_TRUE(wheel().isSpinning());
  }
  KillAndStartAgain();
  // The new run pays the saved prize (a repeat the backend counts once) and forgets it.
  ASSERT_TRUE(
      Until([] { return !engine::PlayerPrefs::HasKey(DailyRewardWheel::kPendingPrizeKey); }));
  ExpectServerCoinsStay(kStartingCoins - cost + prize);
  EXPECT_EQ(PlayerProfile::totalCoins(), kStartingCoins - cost + prize);
  // Another start pays nothing more.
  engine::PlayerPrefs::Save();
  KillAndStartAgain();
  ExpectServerCoinsStay(kStartingCoins - cost + prize);
}

INSTANTIATE_TEST_SUITE_P(Closes, DailyWheelCloseTest,
                         ::testing::Values(CloseCase{"BeforeThePayment", false},
                                           CloseCase{"BeforeThePaymentsAnswer", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyWheelTest, APrizeWonWhileTheConnectionDroppedIsPaidOnceWhenItIsBack) {
  ToMainMenu();
  OpenWheel();
  const int cost = wheel().TurnCost;
  Tap("DailyRewardWindow/Frame/Content/Side/PaidTurnButton", 0.1);
  const int prize = Prize();
  ASSERT_TRUE(Until([&] { return ServerCoins(session()) == kStartingCoins - cost; }));
  SetOnline(false);
  Wait(DailyRewardWheel::kSpinSeconds + DailyRewardWheel::kReadyAfterStop);
  EXPECT_EQ(ServerCoins(session()), kStartingCoins - cost);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(DailyRewardWheel::kPendingPrizeKey));
  // No second prize is drawn over an unpaid one.
  Tap("DailyRewardWindow/Frame/Content/Side/PaidTurnButton", 0.1);
  EXPECT_FALSE(wheel().isSpinning());
  SetOnline(true);
  wheel().ClosePanel();
  Wait(1);
  OpenWheel();  // opening the window pays what is left
  ExpectServerCoinsStay(kStartingCoins - cost + prize);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(DailyRewardWheel::kPendingPrizeKey));
  EXPECT_EQ(PlayerProfile::totalCoins(), kStartingCoins - cost + prize);
}

// With the real advert manager and the shipped house adverts.
class DailyWheelVideoTest : public DailyWheelTest {
 protected:
  DailyWheelVideoTest() {
    engine::GameObject* object = engine::GameObject::Create("AdsManager");
    object->SetActive(false);
    ads_ = object->AddComponent<AdsManager>();
    ads_->resources = &resources_;
    object->SetActive(true);
  }
  void Settle() {
    for (int i = 0; i < 8; ++i) {
      ads_->service()->WaitIdle();
      Frame(0);
    }
  }
  bool VideoShown() const { return ads_->screens().fullScreen->showing(); }
  void TapPaidTurn() {
    Tap("DailyRewardWindow/Frame/Content/Side/PaidTurnButton", 0.1);
    Settle();
    ASSERT_TRUE(VideoShown());
  }

  engine::Resources resources_{std::filesystem::path(BLUFF_TEST_ASSETS)};
  AdsManager* ads_ = nullptr;
};

TEST_F(DailyWheelVideoTest, AVideoWatchedToTheEndPaysForATurnAndASkippedOneForNothing) {
  ToMainMenu();
  Settle();
  ASSERT_TRUE(ads_->rewardVideoReady());
  OpenWheel();
  Wait(2.2);
  EXPECT_EQ(wheel().paidTurnText->text, GetLocTxt(LKeys::VIDEO));
  const std::int64_t before = ServerCoins(session());

  TapPaidTurn();
  Advance(5);
  ads_->screens().fullScreen->closeButton->onButtonPress.Invoke();
  Settle();
  Wait(1);
  EXPECT_FALSE(wheel().isSpinning()) << "a skipped video pays for nothing";

  now_ = kT + 10 * 3600 * kSecond;
  TapPaidTurn();
  Advance(16);
  Settle();
  if (VideoShown()) ads_->screens().fullScreen->closeButton->onButtonPress.Invoke();
  Settle();
  Wait(DailyRewardWheel::kSpinSeconds + 0.2);
  ASSERT_FALSE(wheel().isSpinning());
  ExpectServerCoinsStay(before + Prize());  // no coins for the turn
  // The video's turn starts the free interval again, from when it was taken.
  EXPECT_EQ(Countdown(), "24:00:00");
}

}  // namespace
}  // namespace bluff::testing
