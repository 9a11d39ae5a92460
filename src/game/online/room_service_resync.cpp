// Background and return, the snapshot request and the master's reply, the connection check and
// the master hand-over.
#include <spdlog/spdlog.h>

#include "engine/core/engine.h"
#include "game/online/room_service_manager.h"
#include "game/table/game_manager.h"
#include "game/table/rematch_handlers.h"
#include "game/table/table_setup.h"

namespace bluff {
namespace {

// Gives a seat the exact integer type that the receivers below test for with index() 0 and read
// back with std::get<std::int32_t>.
std::int32_t I(int value) {
  return static_cast<std::int32_t>(value);
}

}  // namespace

// Does nothing on a client that is not the master. When NextPlayer finds nobody, the role stays
// where it is.
void RoomServiceManager::HandOverMaster() {
  if (!IsMasterClient()) return;
  // To the next player in the room's order; failures are of no consequence.
  if (const rooms::Player* next = mClient->NextPlayer(mClient->local_actor()))
    mClient->SetMasterClient(next->actor);
}

void RoomServiceManager::OnApplicationPause(bool paused) {
  // The result screen's countdown counts the time away too.
  if (engine::GameObject* result = mGame.scene().mResultScreen)
    if (auto* countdown = result->GetComponent<RematchTimerHandler>())
      countdown->OnApplicationPause(paused);
  if (paused) {
    // The hand-over comes before the Disconnect below, which would end the connection it is sent
    // over.
    HandOverMaster();
    if (mSetup.mFindingMatch) Disconnect();
    mWasInRoom = InRoom();
    mPauseTime = std::chrono::steady_clock::now();
    // Kept with the pause time so that the return can tell whether the same turn is still running.
    mActiveIDWhenPaused = mGame.mCurrentTurn();
    if (mClient) mClient->SetBackground(true);
    return;
  }
  if (mClient) mClient->SetBackground(false);
  HandOverMaster();
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - mPauseTime).count();
  // The time away is charged only to the turn that was running at the pause: with 18 s left and 10
  // s away, 8 s remain. After a change of turn, or 25 s or more away, the timer is left as it
  // stands.
  if (mGame.mCurrentTurn() == mActiveIDWhenPaused && elapsed < 25)
    mGame.SetOnlineTimer(mGame.onlineTimer - static_cast<float>(elapsed));
  if (InRoom() && mGame.mIsInMatch) {
    // The snapshot comes from the master, so a client that still holds the role would be asking
    // itself. Its request waits until OnMasterChanged finds the role elsewhere.
    if (IsMasterClient()) {
      mWaitForMCSwitch = true;
    } else {
      // Set before the call, because RequestSnapshotWhenIdle returns at once without it. If the
      // queue is busy, the flag stays set and keeps the wish alive.
      GetLatestData = true;
      RequestSnapshotWhenIdle();
    }
  }
  if (mWasInRoom && !InRoom()) mGame.OnDisconnectedFromGame();
}

void RoomServiceManager::RequestSnapshotWhenIdle() {
  if (!GetLatestData || !mRoomQueue->empty()) return;  // the queue asks when it runs empty
  // Cleared before sending, so that one wish makes one request however often the queue runs empty
  // afterwards.
  GetLatestData = false;
  GetLatestState();
}

void RoomServiceManager::GetLatestState() {
  Send("GetTheLatestState", rooms::Target::kMaster, {I(ToInt(mGame.localSeat()))});
}

void RoomServiceManager::GetTheLatestState(const rooms::RemoteCall& call) {
  if (call.args.size() != 1 || call.args[0].index() != 0)
    return Refuse(call, "a request without its seat");
  // Reading the integer relies on the index test above; std::get throws on another type.
  const int seat = std::get<std::int32_t>(call.args[0]);
  if (seat < 0 || seat >= mGame.GetMaxPlayers()) return Refuse(call, "no such seat");
  if (!IsMasterClient()) return;
  StartRoutine(WaitingTillQueueIsEmpty(seat));
}

// Looks at the queue once a second and takes the snapshot only after it is empty, so that the
// state sent includes the jobs that were waiting.
engine::Routine RoomServiceManager::WaitingTillQueueIsEmpty(int seat) {
  while (!mRoomQueue->empty()) co_await engine::Wait(1.f);
  // Tested after the wait, since the match may have ended in the meantime.
  if (!mGame.mIsInMatch) co_return;
  Send("SendTheLatestState", rooms::Target::kAll, {I(seat), mGame.LatestStateData()});
}

void RoomServiceManager::SendTheLatestState(const rooms::RemoteCall& call) {
  if (call.args.size() != 2 || call.args[0].index() != 0 || call.args[1].index() != 2)
    return Refuse(call, "a snapshot without its seat and text");
  // The reply goes to all clients and carries the seat that asked; the others drop it here, before
  // looking at the text.
  if (std::get<std::int32_t>(call.args[0]) != ToInt(mGame.localSeat())) return;  // not ours
  const std::string& snapshot = std::get<std::string>(call.args[1]);
  if (snapshot.size() > online::kMaxSnapshotText || snapshot.find('$') != std::string::npos)
    return Refuse(call, "the snapshot text is oversized or holds '$'");
  // Queued rather than applied at once, so the snapshot takes its place in order with the room's
  // other jobs.
  QueueFrom(call, online::LatestStateJob(snapshot));
}

void RoomServiceManager::OnMasterChanged(const rooms::Player& newMaster) {
  ++mEventsHandled;
  spdlog::info("rooms: the master client is now {}", newMaster.nick_name);
  // Completes a return from the background that found this client still master. The flag is
  // dropped first, so later changes of master do not ask again.
  if (mWaitForMCSwitch && !IsMasterClient()) {
    mWaitForMCSwitch = false;
    GetLatestData = true;
    RequestSnapshotWhenIdle();
  }
  if (mMatchStarted) mGame.OnMasterClientSwitched(PlayerCount());
}

// --- the connection check ------------------------------------------------------------------------

void RoomServiceManager::CheckConnection() {
  Send("CheckConnections", rooms::Target::kAll);
}

void RoomServiceManager::CheckConnections(const rooms::RemoteCall& call) {
  if (!call.args.empty()) return Refuse(call, "arguments on a connection check");
  // The answer names this client's own seat, which the receivers compare with the sender's.
  SendAcknowledgement(mGame.localSeat());
}

void RoomServiceManager::SendAcknowledgement(Turn seat) {
  Send("SendAcknowledgement", rooms::Target::kAll, {I(ToInt(seat))});
}

void RoomServiceManager::SendAcknowledgementReceived(const rooms::RemoteCall& call) {
  if (call.args.size() != 1 || call.args[0].index() != 0)
    return Refuse(call, "an acknowledgement without its seat");
  const int seat = std::get<std::int32_t>(call.args[0]);
  if (seat < 0 || seat >= mGame.GetMaxPlayers()) return Refuse(call, "no such seat");
  if (SenderOf(call.sender, false).seat != seat)
    return Refuse(call, "a seat acknowledges only for itself");
  ++activePlayersAcknowledged;
  const Turn turn = ToTurn(seat);
  // A seat that answers twice is listed once, so turnsPlaying holds distinct seats.
  if (std::find(turnsPlaying.begin(), turnsPlaying.end(), turn) == turnsPlaying.end())
    turnsPlaying.push_back(turn);
  // Counted from the scene's start and never reset here: a second check does not complete.
  if (activePlayersAcknowledged == activePlayers) mGame.RemovePlayerFromTable(turnsPlaying);
}

}  // namespace bluff
