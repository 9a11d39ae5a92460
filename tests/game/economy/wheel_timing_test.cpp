// When a wheel's turn comes: once per interval by the device clock, never earlier for a clock set
// back, the same after a restart over the same prefs file; the stored forms of the times; and
// the saved prize that is paid exactly once.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

#include "engine/services/player_prefs.h"
#include "game/economy/stored_turn_times.h"
#include "game/economy/turn_timer.h"
#include "game/economy/wheel_clock.h"
#include "game/economy/wheel_prize_ledger.h"
#include "support/temp_prefs.h"

namespace bluff::wheel {
namespace {

constexpr Ticks kHour = 3600 * kTicksPerSecond;
constexpr Ticks kDay = 24 * kHour;
const Ticks kT = TicksFromCivil(2026, 12, 24, 12, 0, 0);

TEST(TurnTimer, ATurnComesOncePerIntervalOfTheClock) {
  const TurnTimer timer(kDay);
  TurnTimes times{kT, kT};
  EXPECT_FALSE(timer.Due(times, kT + kDay - 1));
  EXPECT_EQ(timer.Remaining(times, kT + kDay - kHour), kHour);
  EXPECT_TRUE(timer.Due(times, kT + kDay));
  TurnTimer::Take(times, kT + kDay);
  EXPECT_FALSE(timer.Due(times, kT + kDay));
  EXPECT_FALSE(timer.Due(times, kT + 2 * kDay - 1));
  EXPECT_TRUE(timer.Due(times, kT + 2 * kDay));
}

// Each case: the clock readings the wheel sees in order (a turn taken where `take` is set), then
// whether a turn is due at the last reading.
struct ClockCase {
  const char* name;
  TurnTimes start;
  std::vector<std::pair<Ticks, bool>> readings;  // (clock, take a turn there)
  bool dueAtEnd;
  Ticks remainingAtEnd;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << c.name;
}

class TurnTimerClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(TurnTimerClockTest, SettingTheClockBackNeverBringsATurnEarly) {
  const ClockCase& c = GetParam();
  const TurnTimer timer(kDay);
  TurnTimes times = c.start;
  for (const auto& [clock, take] : c.readings) {
    if (take) {
      ASSERT_TRUE(timer.Due(times, clock)) << "a turn taken where none was due";
      TurnTimer::Take(times, clock);
    } else {
      TurnTimer::See(times, clock);
    }
    EXPECT_LE(timer.Remaining(times, clock), kDay);
  }
  const Ticks last = c.readings.back().first;
  EXPECT_EQ(timer.Due(times, last), c.dueAtEnd);
  EXPECT_EQ(timer.Remaining(times, last), c.remainingAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, TurnTimerClockTest,
    ::testing::Values(
        // A turn at T; the clock is set two days back: nothing, and the wait holds still.
        ClockCase{"BackAfterATurn", {kT, kT}, {{kT - 2 * kDay, false}}, false, kDay},
        // ... and once the clock is right again the turn comes when it would have.
        ClockCase{"BackThenRightAgain",
                  {kT, kT},
                  {{kT - 2 * kDay, false}, {kT + kDay - kHour, false}},
                  false,
                  kHour},
        // Three days without playing, seen at T; the clock set back two days offers the turn
        // that was due, stamped T, so putting the clock right offers no second one.
        ClockCase{"BankedTimeCannotBeSpentTwice",
                  {kT - 3 * kDay, kT},
                  {{kT - 2 * kDay, true}, {kT, false}},
                  false,
                  kDay},
        // A clock set ahead for a turn and then put back waits out what it took.
        ClockCase{"AheadThenBack",
                  {kT - kDay, kT},
                  {{kT + kDay, true}, {kT + kHour, false}},
                  false,
                  kDay},
        // A stored last turn in the future (the clock went back past it) counts as seen.
        ClockCase{"LastTurnAheadOfTheClock", {kT + kDay, 0}, {{kT, false}}, false, kDay}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WheelClock, TicksCountFromYearOneLikeThePlatformsDateTime) {
  EXPECT_EQ(TicksFromCivil(1, 1, 1, 0, 0, 0), 0);
  EXPECT_EQ(TicksFromCivil(1970, 1, 1, 0, 0, 0), 621355968000000000LL);
  EXPECT_EQ(TicksFromCivil(2000, 3, 1, 0, 0, 1) - TicksFromCivil(2000, 2, 28, 0, 0, 1),
            2 * kDay);  // 2000 was a leap year
}

TEST(WheelClock, StoredFormsReadBackAndRefuseAnythingElse) {
  EXPECT_EQ(ParseTicks(TicksText(kT)), kT);
  for (const char* bad : {"", "-5", " 12", "12 ", "12a", "0x10", "99999999999999999999"})
    EXPECT_FALSE(ParseTicks(bad).has_value()) << bad;
  EXPECT_EQ(PlayDateText(TicksFromCivil(2026, 12, 24, 19, 5, 9)), "12/24/2026 07:05:09 PM");
  EXPECT_EQ(PlayDateText(TicksFromCivil(2026, 1, 2, 0, 30, 0)), "01/02/2026 12:30:00 AM");
  for (Ticks t :
       {kT, kT + 13 * kHour + 59 * 60 * kTicksPerSecond, TicksFromCivil(2027, 2, 28, 0, 0, 0)})
    EXPECT_EQ(ParsePlayDate(PlayDateText(t)), t);
  for (const char* bad :
       {"", "yesterday", "13/01/2026 01:00:00 PM", "02/30/2026 01:00:00 PM",
        "12/24/2026 13:00:00 PM", "12/24/2026 01:00:00 XM", "12/24/2026 01:00:00 PM and more"})
    EXPECT_FALSE(ParsePlayDate(bad).has_value()) << bad;
}

class StoredWheelTest : public ::testing::Test {
 protected:
  StoredWheelTest() : prefs_("bluff_wheel") {}

  // The app closes (the file is what was saved) and starts again over the same file.
  void Restart() {
    restarted_ = std::make_unique<engine::PrefsStore>(prefs_.dir() / "prefs.json");
    restarted_->Load();
    scope_.reset();
    scope_.emplace(restarted_.get());
  }

  testsupport::TempPrefs prefs_;
  std::unique_ptr<engine::PrefsStore> restarted_;
  std::optional<engine::ScopedPrefsStore> scope_;
};

TEST_F(StoredWheelTest, TurnTimesSurviveARestartAndADamagedValueOpensNothing) {
  const StoredTurnTimes daily("LastFreeTurnTimeTicks", "LastFreeTurnSeenTicks",
                              StoredTurnTimes::Form::Ticks);
  const StoredTurnTimes lucky("PlayDate", "PlayDateSeenTicks", StoredTurnTimes::Form::PlayDate);
  EXPECT_FALSE(daily.Load(kT).has_value());
  EXPECT_FALSE(lucky.Load(kT).has_value());
  daily.Store({kT, kT + kHour});
  lucky.Store({kT, kT});
  engine::PlayerPrefs::Save();
  Restart();
  ASSERT_TRUE(daily.Load(0).has_value());
  EXPECT_EQ(daily.Load(0)->lastTurn, kT);
  EXPECT_EQ(daily.Load(0)->lastSeen, kT + kHour);
  EXPECT_EQ(engine::PlayerPrefs::GetString("PlayDate"), PlayDateText(kT));
  EXPECT_EQ(lucky.Load(0)->lastTurn, kT);

  engine::PlayerPrefs::SetString("LastFreeTurnTimeTicks", "soon");
  engine::PlayerPrefs::SetString("LastFreeTurnSeenTicks", "later");
  const auto damaged = daily.Load(kT + 5 * kDay);
  ASSERT_TRUE(damaged.has_value());
  EXPECT_EQ(damaged->lastTurn, kT + 5 * kDay);  // the wait starts again from the reading
  EXPECT_FALSE(TurnTimer(kDay).Due(*damaged, kT + 5 * kDay));
}

TEST_F(StoredWheelTest, ASavedPrizeIsPaidOnceAcrossARestartAndAFailedPayment) {
  WheelPrizeLedger ledger("PendingPrize");
  ledger.Record({"wheel-key-1", 500, 3, true});
  engine::PlayerPrefs::Save();
  Restart();  // closed during the spin
  WheelPrizeLedger after("PendingPrize");
  ASSERT_TRUE(after.Pending().has_value());
  EXPECT_EQ(after.Pending()->key, "wheel-key-1");
  EXPECT_EQ(after.Pending()->coins, 500);
  EXPECT_EQ(after.Pending()->sector, 3);
  EXPECT_TRUE(after.Pending()->online);

  int calls = 0;
  std::function<void(bool)> answer;
  const WheelPrizeLedger::Payer payer = [&](const PendingPrize& p, std::function<void(bool)> done) {
    ++calls;
    EXPECT_EQ(p.key, "wheel-key-1");  // a retry carries the same key
    answer = std::move(done);
  };
  after.PayPending(payer);
  after.PayPending(payer);  // while one is on its way, no second one
  EXPECT_EQ(calls, 1);
  answer(false);
  EXPECT_TRUE(after.Pending().has_value());
  int paid = 0;
  after.PayPending(payer, [&](const PendingPrize&) { ++paid; });
  EXPECT_EQ(calls, 2);
  answer(true);
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(after.Pending().has_value());
  Restart();  // the cleared record was saved
  EXPECT_FALSE(WheelPrizeLedger("PendingPrize").Pending().has_value());
  WheelPrizeLedger("PendingPrize").PayPending(payer);
  EXPECT_EQ(calls, 2);
}

TEST_F(StoredWheelTest, ADamagedRecordIsDroppedUnpaidAndALaterRecordIsNotClearedByAnOldAnswer) {
  WheelPrizeLedger ledger("PendingPrize");
  int calls = 0;
  std::function<void(bool)> answer;
  const WheelPrizeLedger::Payer payer = [&](const PendingPrize&, std::function<void(bool)> done) {
    ++calls;
    answer = std::move(done);
  };
  for (const char* bad : {"not json", "{\"key\":\"k\",\"coins\":-5,\"sector\":0,\"online\":false}",
                          "{\"key\":\"\",\"coins\":5,\"sector\":0,\"online\":false}",
                          "{\"key\":\"k\",\"coins\":5,\"sector\":0}",
                          "{\"key\":\"k\",\"coins\":\"5\",\"sector\":0,\"online\":false}"}) {
    engine::PlayerPrefs::SetString("PendingPrize", bad);
    ledger.PayPending(payer);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("PendingPrize")) << bad;
  }
  EXPECT_EQ(calls, 0);
  ledger.Record({"first", 100, 0, false});
  ledger.PayPending(payer);
  ledger.Record({"second", 200, 1, false});
  answer(true);
  ASSERT_TRUE(ledger.Pending().has_value());
  EXPECT_EQ(ledger.Pending()->key, "second");
}

}  // namespace
}  // namespace bluff::wheel
