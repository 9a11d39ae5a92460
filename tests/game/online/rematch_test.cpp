// Rematches through a real bluff-rooms. When every seat wants one (the master speaking for a
// computer substitute) it starts at once with the same seats, names and pot; seats that leave
// without a word are replaced after 20 s of waiting; a player whose coins no longer cover the
// stake is sent away, and the one left alone plays the rematch offline. The rematch's match is
// played to its result with equal tables.
#include <ostream>
#include <string>
#include <vector>

#include "game/account/player_profile.h"
#include "takeover_fixture.h"

namespace bluff::testing {
namespace {

using Stage = TableSetup::RematchStage;

class RematchTest : public TakeoverMatch {
 protected:
  // A new match has been dealt since the result.
  static bool RematchDealt(OnlineClient& c) {
    return c.Get<bool>([&] {
      return !c.game().IsResultDeclared() && c.game().movesPlayed() >= 1 &&
             c.setup().rematchStage() == Stage::None;
    });
  }
  bool EveryoneDealt() {
    for (OnlineClient* c : Staying())
      if (!RematchDealt(*c)) return false;
    return true;
  }
  static double Time(OnlineClient& c) {
    return c.Get<double>([&] { return c.time(); });
  }
  static Stage StageOf(OnlineClient& c) {
    return c.Get<Stage>([&] { return c.setup().rematchStage(); });
  }
  // Who sits where and what the table shows of them.
  struct Table {
    Turn seat = Turn::Other;
    int pot = 0;
    std::vector<std::string> names;
    bool operator==(const Table&) const = default;
    friend void PrintTo(const Table& t, std::ostream* os) {
      *os << "Turn" << ToInt(t.seat) + 1 << ", pot " << t.pot << ", seats";
      for (const std::string& name : t.names) *os << " " << name;
    }
  };
  static Table TableOf(OnlineClient& c) {
    return c.Get<Table>([&] {
      Table t{c.game().localSeat(), c.game().GetTableCoins(), {}};
      for (int index = 0; index < c.game().GetMaxPlayers(); ++index)
        t.names.push_back(c.game().scene().NameAt(index));
      return t;
    });
  }
};

struct AgreedCase {
  const char* name;
  int seats;
  int leaver;  // the client that leaves during the first match (-1: nobody)
};

class AgreedRematchTest : public RematchTest, public ::testing::WithParamInterface<AgreedCase> {};

TEST_P(AgreedRematchTest, StartsAtOnceWithTheSameSeatsAndPot) {
  const AgreedCase& param = GetParam();
  Seat(param.seats);
  Turn substitute = Turn::Other;
  if (param.leaver >= 0) {
    substitute = SeatOf(static_cast<size_t>(param.leaver));
    Leave(static_cast<size_t>(param.leaver));
    ASSERT_TRUE(PumpUntil(
        Staying(), [&] { return SubstituteEverywhere(substitute); }, 20000));
  }
  PlayToTheResult();
  std::vector<Table> before;
  std::vector<int> coins;
  std::vector<double> resultTime;
  for (OnlineClient* c : Staying()) {
    before.push_back(TableOf(*c));
    coins.push_back(c->Get<int>([&] { return c->game().GetCoins(); }));
    resultTime.push_back(Time(*c));
  }
  // The countdown, as soon as it shows.
  OnlineClient& first = *Staying().front();
  auto countdown = [&] {
    return first.Get<std::string>([&] { return first.setup().panels().mRematchTimerLabel->text; });
  };
  ASSERT_TRUE(PumpUntil(
      Staying(), [&] { return !countdown().empty(); }, 2000));
  EXPECT_EQ(countdown(), "New match starts in 14");

  ASSERT_TRUE(PumpUntil(
      Staying(), [&] { return EveryoneDealt(); }, 100000))
      << "no rematch";
  std::vector<OnlineClient*> staying = Staying();
  for (size_t i = 0; i < staying.size(); ++i) {
    OnlineClient& c = *staying[i];
    EXPECT_EQ(TableOf(c), before[i]) << c.options().name;
    // The countdown's 15 s and the wishes' way through the room, not the 20-s fallback.
    EXPECT_LT(Time(c) - resultTime[i], TableSetup::kRematchCountdown + 5) << c.options().name;
    // The stake is paid again, once.
    const int stake = c.Get<int>([&] { return c.game().StakeAt(0); });
    EXPECT_EQ(c.Get<int>([&] { return c.game().GetCoins(); }), coins[i] - stake);
    EXPECT_EQ(c.Get<ScreenID>([&] { return c.setup().screenID(); }), ScreenID::Game);
    EXPECT_TRUE(c.Get<bool>([&] { return c.rooms().InRoom() && !c.game().IsAIMode(); }));
  }
  if (substitute != Turn::Other) {
    EXPECT_TRUE(SubstituteEverywhere(substitute));
  }
  PlayToTheResult();
  ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(Tables, AgreedRematchTest,
                         ::testing::Values(AgreedCase{"TwoSeats", 2, -1},
                                           AgreedCase{"FourSeats", 4, -1},
                                           AgreedCase{"FourSeatsOneSubstitute", 4, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SilentCase {
  const char* name;
  int seats;
  int silent;  // the last clients to join say nothing and leave while the others wait
};

class SilentSeatRematchTest : public RematchTest,
                              public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentSeatRematchTest, SeatsThatDoNotAnswerAreReplacedAfterTwentySeconds) {
  const SilentCase& param = GetParam();
  Seat(param.seats);
  PlayToTheResult();
  const size_t master = MasterIndex();
  std::vector<size_t> silent;
  for (size_t i = clients_.size(); silent.size() < static_cast<size_t>(param.silent); --i)
    if (i - 1 != master) silent.push_back(i - 1);
  std::vector<Turn> silentSeats;
  for (size_t i : silent) {
    silentSeats.push_back(SeatOf(i));
    SetAside(i);  // its frames stop: its countdown never ends, its wish never goes
  }
  OnlineClient& m = *clients_[master];
  ASSERT_TRUE(PumpUntil(
      Staying(), [&] { return StageOf(m) == Stage::Waiting; }, 20000));
  const double waitingSince = Time(m);
  EXPECT_TRUE(m.Get<bool>([&] { return m.game().scene().mRematchWaitScreen->activeSelf(); }));
  for (size_t i : silent) clients_[i]->Stop();  // the room sees them go, without a wish
  ASSERT_TRUE(PumpUntil(
      Staying(), [&] { return EveryoneDealt(); }, 100000))
      << "no rematch";
  EXPECT_GE(Time(m) - waitingSince, TableSetup::kRematchWaitLimit);
  for (Turn seat : silentSeats) EXPECT_TRUE(SubstituteEverywhere(seat)) << ToInt(seat);
  EXPECT_TRUE(Each([](OnlineClient& c) { return c.rooms().InRoom() && !c.game().IsAIMode(); }));
  PlayToTheResult();
  ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(Tables, SilentSeatRematchTest,
                         ::testing::Values(SilentCase{"ThreeSeatsOneSilent", 3, 1},
                                           SilentCase{"FourSeatsTwoSilent", 4, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The poorer player cannot pay the stake again: it leaves with the dialog, and the other, alone
// in the room after the wait, plays its rematch offline against the computer.
TEST_F(RematchTest, APlayerWithoutTheCoinsIsSentOutAndTheOneLeftPlaysOffline) {
  Seat(2);
  OnlineClient& poor = *clients_[1];
  OnlineClient& rich = *clients_[0];
  // Whatever the result pays, the wallet stays below the stake.
  poor.Do([] { PlayerProfile::SubtractCoins(PlayerProfile::totalCoins() + 100000); });
  PlayToTheResult();
  ASSERT_TRUE(PumpUntil(
      Staying(),
      [&] {
        return poor.Get<ScreenID>([&] { return poor.setup().screenID(); }) ==
               ScreenID::NotEnoughCoinsForRematch;
      },
      2000));
  poor.Do([&] {
    EXPECT_TRUE(poor.setup().panels().mNotEnoughCoinsForRematchScreen->activeSelf());
    EXPECT_TRUE(poor.setup().panels().mRematchTimerLabel->text.empty()) << "no countdown";
    EXPECT_FALSE(poor.rooms().IsConnected()) << "it left the room";
  });
  SetAside(1);
  ASSERT_TRUE(PumpUntil(
      Staying(), [&] { return RematchDealt(rich); }, 100000))
      << "no rematch for the one left";
  rich.Do([&] {
    EXPECT_TRUE(rich.game().IsAIMode());
    EXPECT_FALSE(rich.rooms().IsConnected());
    EXPECT_EQ(rich.setup().screenID(), ScreenID::Game);
  });
  ASSERT_TRUE(PumpUntil(
      Staying(), [&] { return rich.Get<bool>([&] { return rich.game().IsResultDeclared(); }); },
      200000))
      << "the offline rematch never ended";
  EXPECT_TRUE(rich.Get<bool>([&] { return rich.game().table().Over(); }));
}

}  // namespace
}  // namespace bluff::testing
