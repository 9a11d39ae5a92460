// A client sent to the background for longer than the connection is kept alive during a match
// (a short keep-alive here): the client library closes its connection, the room sees it go and
// its seat becomes a substitute for the others, who play on to the result and agree; back in the
// foreground the client shows the disconnected screen. The master going away hands its role on
// first. (Back within the keep-alive, the client resyncs: takeover_match_test.cpp.)
#include <chrono>
#include <ostream>
#include <string>

#include "takeover_fixture.h"

namespace bluff::testing {
namespace {

struct Away {
  const char* name;
  bool master;  // the client that goes away is the master
};

void PrintTo(const Away& away, std::ostream* os) {
  *os << away.name;
}

class AwayMatchTest : public TakeoverMatch, public ::testing::WithParamInterface<Away> {};

TEST_P(AwayMatchTest, LongerThanTheKeepAliveLosesTheTableWhileTheOthersPlayOn) {
  keepAlive_ = std::chrono::milliseconds(300);
  Seat(3);
  const size_t master = MasterIndex();
  const size_t index = GetParam().master ? master : (master + 2) % clients_.size();
  OnlineClient& away = *clients_[index];
  const Turn seat = SeatOf(index);
  away.Do([&] { away.rooms().OnApplicationPause(true); });
  SetAside(index);  // no frames while in the background

  // The others go on past the keep-alive, until the room has let the seat go.
  const auto past = std::chrono::steady_clock::now() + 3 * keepAlive_;
  ASSERT_TRUE(PumpUntil(
      Staying(),
      [&] { return std::chrono::steady_clock::now() > past && SubstituteEverywhere(seat); },
      100000))
      << "the seat of the client away was never given to the computer";

  away.Do([&] { away.rooms().OnApplicationPause(false); });
  away.Frames(2);  // the client library delivers the closed connection in the next frame
  away.Do([&] {
    EXPECT_FALSE(away.rooms().InRoom());
    EXPECT_TRUE(Shown(away.game().scene().mDisconnectedDialog));
    for (engine::GameObject* timer : away.game().scene().mTurnIndicators)
      EXPECT_FALSE(Shown(timer));
    EXPECT_TRUE(away.rooms().refusals().empty()) << away.rooms().refusals().front();
  });

  PlayToTheResult();
  ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(ThreeSeats, AwayMatchTest,
                         ::testing::Values(Away{"AnotherSeat", false}, Away{"TheMaster", true}),
                         [](const ::testing::TestParamInfo<Away>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace bluff::testing
