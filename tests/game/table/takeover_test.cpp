// A player who leaves is played by a computer substitute; the master's duties when the role
// moves; a finished connection check; the disconnected dialog.
#include "recording_network.h"
#include "table_fixture.h"

namespace bluff::testing {
namespace {

constexpr const char* kSuffix = " has left the table. AI takes over.";

class TakeoverTest : public TableTest {
 protected:
  // An online table on the recording network, with the computer player plugged in.
  void StartOnline(int seats, Turn local, bool master) {
    net.master = master;
    game->SetNetwork(&net);
    game->SetHost(&host);
    game->SetAI(game->scene().mAIManager);
    StartTable(seats, local, false);
  }
  bool ToastShows(const std::string& name) const {
    return Shown(game->scene().mQuitToast) && game->scene().mQuitToastText->text == name + kSuffix;
  }
  // A fresh table for the next case of a table of cases.
  void NewTable() {
    engine::GameObject::DestroyImmediate(game->gameObject());
    net = RecordingNetwork();
    host = RecordingHost();
    game = BuildGameTable();
    Frame();
  }
  // Three seats, Turn3 leaves in its own turn; seen from the master Turn1 or from Turn2.
  void Turn3LeavesInItsTurn(bool master) {
    StartOnline(3, master ? Turn::Turn1 : Turn::Turn2, master);
    SetTurn(Turn::Turn3);
    net.sent.clear();
    game->OnPlayerDisconnected("Turn3");
    EXPECT_TRUE(game->IsSubstituteAt(game->PositionIndexOf(Turn::Turn3)));
    EXPECT_TRUE(ToastShows(master ? "P3" : "P2"));
    EXPECT_EQ(game->mIsPlayingFakeTurn, master);
    game->OnPlayerDisconnected("Turn3");  // a second notice starts no second turn
    Advance(AIManager::kFindHandDelay + AIManager::kThinkTime + AIManager::kPassDelay + 0.5);
  }
  long long ComputerMoves() const {
    const AIManager::Moves& m = game->scene().mAIManager->moves();
    return m.lays + m.calls + m.passes;
  }

  RecordingNetwork net;
  RecordingHost host;
};

TEST_F(TakeoverTest, FourSeatsTurn1LeavingTurn2SeesPositionFourTakenOver) {
  StartOnline(4, Turn::Turn2, false);
  game->OnPlayerDisconnected("Turn1");
  EXPECT_TRUE(game->IsSubstituteAt(3));
  EXPECT_FALSE(game->IsSubstituteAt(1) || game->IsSubstituteAt(2));
  EXPECT_TRUE(game->IsFakeMultiplayer());
  EXPECT_TRUE(ToastShows("P4"));
  Advance(2.1);
  EXPECT_FALSE(Shown(game->scene().mQuitToast));
  // A name that is no other seat changes nothing.
  for (const char* name : {"Turn2", "Turn5", "Turn", "", "Host"}) game->OnPlayerDisconnected(name);
  EXPECT_FALSE(game->IsSubstituteAt(1) || game->IsSubstituteAt(2));
  EXPECT_FALSE(Shown(game->scene().mQuitToast));
}

TEST_F(TakeoverTest, ThreeSeatsTurn3LeavingInItsTurnIsTakenOverAtOnceOnTheMaster) {
  Turn3LeavesInItsTurn(true);
  EXPECT_EQ(ComputerMoves(), 1);
  EXPECT_EQ(net.sent.size(), 1u);  // the substitute's move, sent as the master's
}

TEST_F(TakeoverTest, ThreeSeatsTurn3LeavingInItsTurnOnlyShowsTheNoticeElsewhere) {
  Turn3LeavesInItsTurn(false);
  EXPECT_EQ(ComputerMoves(), 0);
  EXPECT_TRUE(net.sent.empty());  // the turn's moves come from the master
  EXPECT_EQ(game->mCurrentTurn(), Turn::Turn3);
}

TEST_F(TakeoverTest, ASeatLeavingInTheMiddleOfItsCallHasTheComputerTurnTheCardOver) {
  StartOnline(3, Turn::Turn1, true);
  RemoteLay(Turn::Turn1, 1, "K");  // the local lay, as its messages come back
  ASSERT_EQ(game->mCurrentTurn(), Turn::Turn2);
  game->ShowOpenCards();  // Turn2 calls "Open" and leaves before it turns a card over
  ASSERT_EQ(game->mGameState, GameState::OnOpen);
  net.sent.clear();
  game->OnPlayerDisconnected("Turn2");
  EXPECT_TRUE(game->mIsPlayingFakeTurn);
  Advance(AIManager::kPickDelay + 0.2);
  // The master sends the pick and its verdict for the substitute.
  const auto sent = [this](const std::string& prefix) {
    return std::any_of(net.sent.begin(), net.sent.end(),
                       [&](const std::string& m) { return m.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(sent("OnOpen$") || sent("RemoteOpenIndex$")) << ::testing::PrintToString(net.sent);
}

TEST_F(TakeoverTest, TwoSeatsTheOpponentLeavingInTheLocalTurnIsPlayedByTheComputerNextTurn) {
  StartOnline(2, Turn::Turn1, true);
  ASSERT_TRUE(game->isLocalTurn);
  game->OnPlayerDisconnected("Turn2");
  EXPECT_TRUE(ToastShows("P2"));
  EXPECT_TRUE(game->IsAIMode());
  EXPECT_FALSE(game->IsOnline());
  EXPECT_TRUE(game->isLocalTurn);
  EXPECT_TRUE(Shown(game->scene().mLocalActionButtons));
  EXPECT_EQ(ComputerMoves(), 0);
  net.sent.clear();
  LocalLay(1, "K");  // played locally now: nothing goes to the room
  EXPECT_TRUE(net.sent.empty());
  ASSERT_EQ(game->mCurrentTurn(), Turn::Turn2);
  Advance(AIManager::kFindHandDelay + AIManager::kThinkTime + AIManager::kPassDelay + 0.5);
  EXPECT_EQ(ComputerMoves(), 1);
}

TEST_F(TakeoverTest, OverTheResultScreenTheNoticeIsTheResultScreensOwn) {
  StartOnline(4, Turn::Turn1, false);
  game->scene().mResultScreen->SetActive(true);
  game->OnPlayerDisconnected("Turn3");
  EXPECT_FALSE(Shown(game->scene().mQuitToast));
  EXPECT_TRUE(Shown(game->scene().mResultQuitToast));
  EXPECT_EQ(game->scene().mResultQuitToastText->text, std::string("P3") + kSuffix);
  Advance(2.1);
  EXPECT_FALSE(Shown(game->scene().mResultQuitToast));
}

TEST_F(TakeoverTest, TwoSeatsALeaveBeforeTheMatchOrWhileWaitingForARematchChangesNothing) {
  StartOnline(2, Turn::Turn1, true);
  game->mIsInMatch = false;
  game->OnPlayerDisconnected("Turn2");
  EXPECT_FALSE(game->IsAIMode());
  game->mIsInMatch = true;
  host.screen = ScreenID::WaitingForRematch;
  game->OnPlayerDisconnected("Turn2");
  EXPECT_FALSE(game->IsAIMode());
  EXPECT_FALSE(Shown(game->scene().mQuitToast));
}

TEST_F(TakeoverTest, TheNewMasterConfirmsTheClaimOfALayAwaitingIt) {
  StartOnline(3, Turn::Turn2, false);
  RemoteLay(Turn::Turn1, 1, "A");  // the round has its claim
  ASSERT_TRUE(game->isLocalTurn);
  LocalLay(1);  // sent; its echo would come back from the room
  game->OnRemoteBluff(net.sent.back().substr(13, net.sent.back().find('$', 13) - 13), true,
                      Turn::Turn2);
  game->OnPlayerSelectedBluff("A");
  Advance(1.1);
  ASSERT_EQ(game->mCurrentTurn(), Turn::Turn3);
  // Turn3 lays under the claim; the old master leaves before it confirms.
  auto third = CardsIn(game->GetCardParent(Turn::Turn3));
  game->OnRemoteBluff(ConvertOpenCardsToString({third[0]}), true, Turn::Turn3);
  ASSERT_EQ(game->mGameState, GameState::OnBluffCards_SelectedBluff);
  net.sent.clear();
  game->OnMasterClientSwitched(2);  // not this client
  EXPECT_TRUE(net.sent.empty());
  net.master = true;
  game->OnMasterClientSwitched(2);
  EXPECT_EQ(net.sent, std::vector<std::string>{"SelectedBluff$A"});
}

// Who answered a connection check, and what the table makes of the silent seats.
TEST_F(TakeoverTest, ConnectionCheckResults) {
  struct Case {
    const char* name;
    int seats;
    std::vector<int> substitutesBefore;  // positions
    std::vector<Turn> answered;
    std::vector<int> substitutesAfter;
    bool aiMode;
    int disconnects;
    bool localShownGone;
    int notice;  // the position whose name the notice shows last, or -1
    Turn lost = Turn::Other;
  };
  using enum Turn;
  const std::vector<Case> cases = {
      {"two, all answered", 2, {}, {Turn1, Turn2}, {}, false, 0, false, -1},
      {"two, alone", 2, {}, {Turn1}, {1}, true, 0, false, 1},
      {"three, alone, third a substitute", 3, {2}, {Turn1}, {1, 2}, true, 1, false, 1},
      {"three, alone, none substitutes", 3, {}, {Turn1}, {1, 2}, true, 1, false, 2},
      {"three, one silent", 3, {}, {Turn1, Turn2}, {2}, false, 0, false, 2},
      {"three, one silent that lost", 3, {}, {Turn1, Turn2}, {}, false, 0, false, -1, Turn3},
      {"three, this client silent", 3, {}, {Turn2, Turn3}, {}, false, 0, true, -1},
      {"four, one silent", 4, {}, {Turn1, Turn2, Turn3}, {3}, false, 0, false, 3},
      {"four, two silent, one a substitute", 4, {3}, {Turn1, Turn2}, {2, 3}, false, 0, false, 2},
      {"four, two silent, neither a substitute", 4, {}, {Turn1, Turn2}, {}, false, 0, false, -1},
      {"four, alone, two substitutes", 4, {1, 2}, {Turn1}, {1, 2, 3}, true, 0, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartOnline(c.seats, Turn1, c.seats == 2);  // a two-seat table's master holds Turn1
    for (int index : c.substitutesBefore) game->SetSubstitute(index, true);
    if (c.lost != Other) SetLives(c.lost, 0);
    game->RemovePlayerFromTable(c.answered);
    for (int index = 1; index < 4; ++index)
      EXPECT_EQ(game->IsSubstituteAt(index),
                std::find(c.substitutesAfter.begin(), c.substitutesAfter.end(), index) !=
                    c.substitutesAfter.end())
          << "position " << index + 1;
    EXPECT_TRUE(game->IsFakeMultiplayer());
    EXPECT_EQ(game->IsAIMode(), c.aiMode);
    EXPECT_EQ(net.disconnects, c.disconnects);
    EXPECT_EQ(Shown(game->scene().mDisconnectedMarkers[0]), c.localShownGone);
    EXPECT_EQ(game->scene().mPlayerCanvasGroup[0]->alpha, c.localShownGone ? 0.5f : 1.f);
    EXPECT_EQ(Shown(game->scene().mQuitToast), c.notice >= 0);
    if (c.notice >= 0) {
      EXPECT_TRUE(ToastShows(game->scene().NameAt(c.notice)));
    }
    NewTable();
  }
}

TEST_F(TakeoverTest, LosingTheRoomShowsTheDisconnectedDialogOverTheTable) {
  StartOnline(3, Turn::Turn1, true);
  ASSERT_TRUE(Shown(game->scene().mTurnIndicators[0]));
  game->OnDisconnectedFromGame();
  EXPECT_TRUE(Shown(game->scene().mDisconnectedDialog));
  EXPECT_EQ(host.disconnectedScreens, 1);
  EXPECT_EQ(host.CurrentScreen(), ScreenID::DisconnectedFromGame);
  for (engine::GameObject* indicator : game->scene().mTurnIndicators)
    EXPECT_FALSE(Shown(indicator));
  EXPECT_FALSE(Shown(game->scene().mResultScreen));
  // Nothing runs on behind the dialog: no time-out is sent for the turn.
  net.sent.clear();
  Advance(kTurnTime + 1);
  EXPECT_TRUE(net.sent.empty());
}

TEST_F(TakeoverTest, APrivateHostLeavingBeforeTheStartShowsTheNoHostScreen) {
  StartOnline(2, Turn::Turn2, false);
  host.screen = ScreenID::CreatingRoom;
  net.master = true;  // the joiner alone is left, and master
  game->OnMasterClientSwitched(1);
  EXPECT_EQ(host.noHostScreens, 1);
  EXPECT_EQ(net.disconnects, 1);
}

}  // namespace
}  // namespace bluff::testing
