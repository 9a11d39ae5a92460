// Seats, screen positions and hand containers; the turn order; the buttons at a turn's start.
#include "table_fixture.h"

namespace bluff::testing {
namespace {

// Checks how fixed seats map to screen positions seen from the local player, and how the turn
// moves between them. A seat's container, timer and indicator follow from its position, which
// depends on both the seat count and the local seat. From there the tests follow the start of a
// turn: which buttons show, whether a timer runs, whether a computer player is called, and whether
// an empty hand wins. SetTurn alone only sets whose turn it is, so tests using it call the game
// afterwards to act on it.
struct SeatCase {
  int seats;
  Turn local;
  // Two seats put the opponent in Player3Hand, and three seats leave that container unused. With
  // three seats and the local seat Turn2, Turn3 comes next in Player2Hand and Turn1 last in
  // Player4Hand.
  std::vector<std::string> containerOfSeat;  // by seat Turn1, Turn2, ...
};

class SeatMapping : public TableTest, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(SeatMapping, EachSeatIsDealtItsSliceIntoItsContainer) {
  const SeatCase& c = GetParam();
  StartTable(c.seats, c.local);
  for (int seat = 0; seat < c.seats; ++seat) {
    engine::GameObject* container = game->GetCardParent(ToTurn(seat));
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->name(), c.containerOfSeat[static_cast<size_t>(seat)]) << "seat " << seat;
    // The slice goes by seat, not by position: Turn2 gets cards 12 to 23 of the pack whichever
    // seat is local. Clients with the same pack order therefore agree on every hand.
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(
          game->scene().mDeck->mCards[static_cast<size_t>(12 * seat + i)]->gameObject()->parent(),
          container);
    // Positions are counted without gaps, unlike the containers: with three seats and the local
    // seat Turn1, Turn3 is at position 2 but its cards are in Player4Hand.
    const int position = game->PositionIndexOf(ToTurn(seat));
    EXPECT_EQ(game->SeatAtPosition(position), ToTurn(seat));
  }
  EXPECT_EQ(game->mP1Turn, c.local);
  // Turn1 acts first, shown at its own position.
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn1);
  EXPECT_EQ(game->isLocalTurn, c.local == Turn::Turn1);
  const int first = game->PositionIndexOf(Turn::Turn1);
  for (int index = 0; index < 4; ++index)
    EXPECT_EQ(Shown(game->scene().mTurnIndicators[static_cast<size_t>(index)]), index == first)
        << index;
}

INSTANTIATE_TEST_SUITE_P(
    AllSeatCounts, SeatMapping,
    ::testing::Values(
        SeatCase{2, Turn::Turn1, {"Player1Hand", "Player3Hand"}},
        SeatCase{2, Turn::Turn2, {"Player3Hand", "Player1Hand"}},
        SeatCase{3, Turn::Turn1, {"Player1Hand", "Player2Hand", "Player4Hand"}},
        SeatCase{3, Turn::Turn2, {"Player4Hand", "Player1Hand", "Player2Hand"}},
        SeatCase{3, Turn::Turn3, {"Player2Hand", "Player4Hand", "Player1Hand"}},
        SeatCase{4, Turn::Turn1, {"Player1Hand", "Player2Hand", "Player3Hand", "Player4Hand"}},
        SeatCase{4, Turn::Turn2, {"Player4Hand", "Player1Hand", "Player2Hand", "Player3Hand"}},
        SeatCase{4, Turn::Turn3, {"Player3Hand", "Player4Hand", "Player1Hand", "Player2Hand"}},
        SeatCase{4, Turn::Turn4, {"Player2Hand", "Player3Hand", "Player4Hand", "Player1Hand"}}));

struct OrderCase {
  int seats;
  Turn current;
  std::vector<Turn> out;
  Turn next;
};

class TurnOrder : public TableTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TurnOrder, SkipsSeatsOutOfLives) {
  const OrderCase& c = GetParam();
  StartTable(c.seats, Turn::Turn1);
  SetTurn(c.current);
  for (Turn seat : c.out) SetLives(seat, 0);
  // The search goes upward from the seat that ended and wraps after the last one: from Turn3 of
  // four, with Turn4 and Turn1 out, it reaches Turn2.
  game->EndRoundForPlayer(c.current);  // the turn ends (here on its time running out)
  EXPECT_EQ(game->mCurrentTurn(), c.next);
  EXPECT_EQ(game->isLocalTurn, c.next == Turn::Turn1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnOrder,
    ::testing::Values(OrderCase{4, Turn::Turn1, {}, Turn::Turn2},
                      OrderCase{4, Turn::Turn1, {Turn::Turn2, Turn::Turn3}, Turn::Turn4},
                      OrderCase{4, Turn::Turn4, {Turn::Turn1}, Turn::Turn2},
                      OrderCase{4, Turn::Turn3, {Turn::Turn4, Turn::Turn1}, Turn::Turn2},
                      OrderCase{3, Turn::Turn2, {Turn::Turn3}, Turn::Turn1},
                      OrderCase{3, Turn::Turn3, {}, Turn::Turn1},
                      OrderCase{3, Turn::Turn3, {Turn::Turn1}, Turn::Turn2},
                      OrderCase{2, Turn::Turn1, {}, Turn::Turn2},
                      OrderCase{2, Turn::Turn2, {}, Turn::Turn1}));

using TurnStart = TableTest;

TEST_F(TurnStart, ButtonsFollowTheRecentLayAndTheOpponentsHands) {
  StartTable(2, Turn::Turn1);
  // First turn of the match: nothing to call or pass on.
  EXPECT_TRUE(Shown(game->scene().mLayButton));
  EXPECT_FALSE(Shown(game->scene().mCallButton));
  EXPECT_FALSE(Shown(game->scene().mPassButton));
  // After the opponent's lay: every move is open.
  LocalLay(1, "Q");
  EXPECT_FALSE(Shown(game->scene().mLocalActionButtons));
  RemoteLay(Turn::Turn2, 2);
  EXPECT_TRUE(Shown(game->scene().mLayButton));
  EXPECT_TRUE(Shown(game->scene().mCallButton));
  EXPECT_TRUE(Shown(game->scene().mPassButton));
  // An opponent with an empty hand: call or pass only.
  LocalLay(1);
  // One card is kept so that the lay that follows empties the opponent's hand.
  KeepCards(Turn::Turn2, 1);
  RemoteLay(Turn::Turn2, 1);
  EXPECT_EQ(game->scene().mPlayer3Hand->childCount(), 0u);
  EXPECT_FALSE(Shown(game->scene().mLayButton));
  EXPECT_TRUE(Shown(game->scene().mCallButton));
  EXPECT_TRUE(Shown(game->scene().mPassButton));
}

TEST_F(TurnStart, OfflineTurnsHaveNoTimer) {
  StartTable(2, Turn::Turn1);
  // Longer than a timed turn lasts, so a running timer would have ended this one.
  Advance(45);
  EXPECT_FALSE(game->mOngoingRound);
  EXPECT_TRUE(game->isLocalTurn);
  EXPECT_EQ(game->mTimeoutTurn, Turn::Other);
}

TEST_F(TurnStart, OnlineTimerFillsDownAndMarksTheLastTwoSeconds) {
  LoopbackNetwork& network = UseLoopback(/*master=*/false);
  StartTable(3, Turn::Turn1, /*offline=*/false);
  ASSERT_TRUE(game->mOngoingRound);
  FastForward(true, 0.05f);
  Advance(15);
  // Half the turn is gone after 15 seconds; the tolerance allows for the coarse steps of the fast
  // clock.
  EXPECT_NEAR(game->scene().mPlayerTimersImage[0]->fillAmount, 0.5f, 0.1f);
  EXPECT_FALSE(game->mCloseToTimeout);
  Advance(12);  // about 1.5 s left
  EXPECT_TRUE(game->mCloseToTimeout);
  // A client that is not the master waits for the master's end of turn.
  Advance(5);
  // The clock has run out by now, 32 seconds in, yet the turn stays and no message goes out,
  // because ending it is the master's task.
  EXPECT_TRUE(game->isLocalTurn);
  EXPECT_TRUE(network.sent.empty());
}

TEST_F(TurnStart, RedrawAfterASnapshotFollowsTheSeatToAct) {
  StartTable(4, Turn::Turn2);
  RemoteLay(Turn::Turn1, 2);  // now the local turn: Turn2
  SetTurn(Turn::Turn4);
  // SetTurn leaves the screen as it was; this call redraws buttons and indicators from the state.
  // For the local seat Turn2, Turn4 is two places on, so indicator 2 lights.
  game->DoCurrentTurnChanges();
  EXPECT_FALSE(Shown(game->scene().mLocalActionButtons));
  for (int index = 0; index < 4; ++index)
    EXPECT_EQ(Shown(game->scene().mTurnIndicators[static_cast<size_t>(index)]), index == 2)
        << index;
  SetTurn(Turn::Turn2);
  game->DoCurrentTurnChanges();
  EXPECT_TRUE(game->isLocalTurn);
  // Turn1's lay is still the recent one, so calling and passing are open again after the redraw.
  EXPECT_TRUE(Shown(game->scene().mCallButton));
  EXPECT_TRUE(Shown(game->scene().mPassButton));
  EXPECT_TRUE(Shown(game->scene().mLayButton));
  EXPECT_TRUE(Shown(game->scene().mTurnIndicators[0]));
}

// The seam for computer players: it hears of every turn a computer seat is to play.
struct RecordingAI : ITableAI {
  std::vector<Turn> turns;
  // It only notes the turn and plays nothing, so the tests make the computer seat's move
  // themselves with RemoteLay.
  void OnAITurn(GameManager& game) override { turns.push_back(game.mCurrentTurn()); }
};

TEST_F(TurnStart, OfflineComputerSeatsAreHandedTheirTurns) {
  RecordingAI ai;
  game->SetAI(&ai);
  StartTable(3, Turn::Turn1);
  EXPECT_TRUE(ai.turns.empty());
  LocalLay(1);
  // Without a network or substitutes, each seat but the local one is a computer seat.
  EXPECT_EQ(ai.turns, (std::vector<Turn>{Turn::Turn2}));
  RemoteLay(Turn::Turn2, 1);
  EXPECT_EQ(ai.turns, (std::vector<Turn>{Turn::Turn2, Turn::Turn3}));
  RemoteLay(Turn::Turn3, 1);
  EXPECT_EQ(ai.turns.size(), 2u);  // the local turn is the player's own
}

class Substitutes : public TableTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Substitutes, OnlyTheMasterPlaysAComputerSubstitute) {
  const bool master = GetParam();
  UseLoopback(master);
  RecordingAI ai;
  game->SetAI(&ai);
  game->SetSubstitute(2, true);  // position 3: seat Turn3 for the local Turn1
  StartTable(3, Turn::Turn1, /*offline=*/false);
  LocalLay(1);
  RemoteLay(Turn::Turn2, 1);
  // Turn2 is a person and is never handed over. Turn3 goes to the master alone, since otherwise
  // each client would play the same seat.
  EXPECT_EQ(ai.turns, master ? std::vector<Turn>{Turn::Turn3} : std::vector<Turn>{});
}

INSTANTIATE_TEST_SUITE_P(MasterOrNot, Substitutes, ::testing::Bool());

TEST_F(TurnStart, ComputerModeWithSubstitutesPlaysThemHereAndTimesTurns) {
  RecordingAI ai;
  game->SetAI(&ai);
  game->SetFakeMultiplayer(true);
  game->SetSubstitute(2, true);
  StartTable(3, Turn::Turn1);
  // Unlike plain offline play, this mode runs the turn timer, and only seats marked as substitutes
  // go to the computer player.
  EXPECT_TRUE(game->mOngoingRound);
  LocalLay(1);  // settles here: no network in computer mode
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn2);
  EXPECT_TRUE(ai.turns.empty());  // Turn2 is a person
  FastForward(true, 0.1f);
  Advance(30);  // Turn2's time runs out on this client
  EXPECT_EQ(game->mTimeoutTurn, Turn::Turn2);
  // The timeout passes the turn to Turn3, the substitute at position index 2, which is then handed
  // over.
  EXPECT_EQ(ai.turns, (std::vector<Turn>{Turn::Turn3}));
}

TEST_F(TurnStart, OnlineLocalEmptyHandWinsAndTellsTheOthers) {
  LoopbackNetwork& network = UseLoopback(/*master=*/false);
  StartTable(4, Turn::Turn1, /*offline=*/false);
  LocalLay(1);
  KeepCards(Turn::Turn1, 0);
  RemotePass(Turn::Turn2);  // nobody may lay while a hand is empty
  RemotePass(Turn::Turn3);
  RemotePass(Turn::Turn4);
  // The win is found when the third pass returns the turn to Turn1; the message carries that seat
  // as 0.
  EXPECT_EQ(network.sent.back(), "DeclareGameWinner$0");
  EXPECT_TRUE(Shown(game->scene().mResultScreen));
  EXPECT_EQ(game->mWinnerTurn, Turn::Turn1);
}

TEST_F(TurnStart, OnlineOpponentStartingWithAnEmptyHandWinsOneSecondLater) {
  UseLoopback(/*master=*/false);
  StartTable(3, Turn::Turn1, /*offline=*/false);
  KeepCards(Turn::Turn2, 0);
  SetTurn(Turn::Turn2);
  // Called directly because SetTurn does not start the turn, and the empty hand is looked for at
  // the start.
  game->OnRemotePlayerTurn();
  EXPECT_FALSE(Shown(game->scene().mResultScreen));
  // Just past the one-second delay; a local win is shown without such a wait.
  Advance(1.1);
  EXPECT_TRUE(Shown(game->scene().mResultScreen));
  EXPECT_EQ(game->mWinnerTurn, Turn::Turn2);
  EXPECT_EQ(game->scene().mResultRows[0]->mResultHeader->text, "YOU LOST");
}

}  // namespace
}  // namespace bluff::testing
