// A player leaving a three-seat table at the awkward moments of a turn: its controls shown and
// nothing done yet, its call window open, its call resolving, its first lay waiting for the rank
// (as another seat and as the master), and the master leaving before it confirmed a follow-on lay.
// The master's computer picks the seat up where it was left (the seat is played, never timed out)
// and the clients that stay play to the result and agree.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "takeover_fixture.h"

namespace bluff::testing {
namespace {

bool OnItsTurn(GameManager& g) {
  return g.isLocalTurn && g.mGameState == GameState::YetToPlay &&
         Shown(g.scene().mLocalActionButtons);
}
bool CallWindowOpen(GameManager& g) {
  return g.isLocalTurn && g.mGameState == GameState::OnOpen && Shown(g.scene().mOpenWindow);
}
bool CallResolving(GameManager& g) {
  return g.mGameState == GameState::OnOpenCard &&
         (g.mCurrentTurn() == g.localSeat() || g.mOpenCardsTurn() == g.localSeat());
}
bool LayAwaitsClaim(GameManager& g) {
  return g.PendingLaySeat() == g.localSeat() && g.mGameState == GameState::OnBluffCards &&
         g.table().rank == rules::kNoRank;
}

struct Moment {
  const char* name;
  bool (*at)(GameManager&);
  bool master;  // the one who leaves is the master client
  bool calls;   // every seat calls whenever it can: short rounds, many calls and first lays
};

void PrintTo(const Moment& moment, std::ostream* os) {
  *os << moment.name << (moment.master ? " (master)" : "");
}

bool Starts(const std::string& job, const std::string& prefix) {
  return job.rfind(prefix, 0) == 0;
}

// The first job after the leave that is no lay and no time (those may have been on their way).
std::string FirstAfterTheLay(const std::vector<std::string>& jobs) {
  for (const std::string& job : jobs)
    if (!Starts(job, "OnBluffCards$") && !Starts(job, "Timer$")) return job;
  return "(none)";
}

class LeaveTest : public TakeoverMatch {
 protected:
  // `index` leaves; returns, for every client that stays, the jobs it ran from then on to the
  // result, which it played with the seat as a substitute that never ran out of time.
  std::vector<std::vector<std::string>> LeaveAndPlayOn(size_t index) {
    const Turn seat = SeatOf(index);
    std::vector<size_t> stay, before;
    for (size_t i = 0; i < clients_.size(); ++i)
      if (!left_[i] && i != index) {
        stay.push_back(i);
        before.push_back(JobCount(i));
      }
    Leave(index);
    EXPECT_TRUE(PumpUntil(
        Staying(), [&] { return SubstituteEverywhere(seat); }, 20000));
    PlayToTheResult();
    ExpectAgreement();
    std::vector<std::vector<std::string>> jobs;
    const std::string timeout = "EndRoundForPlayer$" + std::to_string(ToInt(seat));
    for (size_t k = 0; k < stay.size(); ++k) {
      jobs.push_back(JobsSince(stay[k], before[k]));
      // The computer took the seat over at once: its turns never ran out of time.
      for (const std::string& job : jobs.back())
        EXPECT_NE(job, timeout) << clients_[stay[k]]->options().name;
    }
    return jobs;
  }
};

class LeaveMomentTest : public LeaveTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(LeaveMomentTest, TheSeatIsPlayedOnFromWhereItWasLeftToTheResult) {
  const Moment& moment = GetParam();
  if (moment.calls) prefer_.assign(3, {sim::TouchAction::Call});
  Seat(3);
  const size_t master = MasterIndex();
  const std::optional<size_t> leaver =
      PlayUntil([&](size_t i) { return (i == master) == moment.master; }, moment.at);
  ASSERT_TRUE(leaver) << "the match ended before " << moment.name;
  const std::vector<std::vector<std::string>> jobsOfEach = LeaveAndPlayOn(*leaver);
  if (moment.at != &LayAwaitsClaim) return;
  // The lay that waited for its rank was settled by a claim.
  for (const std::vector<std::string>& jobs : jobsOfEach) {
    EXPECT_TRUE(Starts(FirstAfterTheLay(jobs), "SelectedBluff$")) << FirstAfterTheLay(jobs);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ThreeSeats, LeaveMomentTest,
    ::testing::Values(Moment{"OnItsTurn", &OnItsTurn, false, false},
                      Moment{"CallWindowOpen", &CallWindowOpen, false, true},
                      Moment{"CallResolving", &CallResolving, false, true},
                      Moment{"LayAwaitsClaim", &LayAwaitsClaim, false, true},
                      Moment{"LayAwaitsClaimMaster", &LayAwaitsClaim, true, true}),
    [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

// The master leaves before it has confirmed another seat's follow-on lay (the master confirms
// every follow-on lay with the round's claim): the new master confirms it, its own lay too.
class ConfirmAfterLeaveTest : public LeaveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ConfirmAfterLeaveTest, TheNewMasterConfirmsAFollowOnLayTheOldMasterLeftWaiting) {
  const bool layerIsNextMaster = GetParam();
  // The first to join is the master; the room gives the role to the next in join order. The
  // layer lays whenever it can.
  const size_t master = 0, layer = layerIsNextMaster ? 1 : 2;
  prefer_.resize(3);
  prefer_[layer] = {sim::TouchAction::Lay};
  Seat(3);
  ASSERT_EQ(MasterIndex(), master);
  const Turn seat = SeatOf(layer);
  std::vector<OnlineClient*> others;
  for (size_t i = 0; i < clients_.size(); ++i)
    if (i != master) others.push_back(clients_[i].get());
  const auto waiting = [&] {
    for (OnlineClient* c : others)
      if (!c->Get<bool>([&] {
            return c->game().PendingLaySeat() == seat &&
                   c->game().mGameState == GameState::OnBluffCards_SelectedBluff;
          }))
        return false;
    return true;
  };
  std::string claim;
  for (int attempt = 0; attempt < 40 && claim.empty(); ++attempt) {
    ASSERT_TRUE(
        PlayUntil([&](size_t i) { return i == layer; },
                  [](GameManager& g) { return OnItsTurn(g) && g.table().rank != rules::kNoRank; }))
        << "the match ended first";
    // From now on the master hears nothing: if the seat lays, its lay waits for the master's
    // confirmation on both other clients; if it passes or calls, try again.
    if (PumpUntil(others, waiting, 120))
      claim = others[0]->Get<std::string>([&] { return others[0]->game().mRoundBluffValue(); });
  }
  ASSERT_FALSE(claim.empty()) << "no follow-on lay in 40 turns";
  for (const std::vector<std::string>& jobs : LeaveAndPlayOn(master))
    EXPECT_EQ(FirstAfterTheLay(jobs), "SelectedBluff$" + claim);
  EXPECT_EQ(clients_[layer]->Get<bool>([&] { return clients_[layer]->rooms().IsMasterClient(); }),
            layerIsNextMaster);
}

INSTANTIATE_TEST_SUITE_P(ThreeSeats, ConfirmAfterLeaveTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "TheLayerIsTheNextMaster"
                                                         : "AnotherSeatLays");
                         });

}  // namespace
}  // namespace bluff::testing
