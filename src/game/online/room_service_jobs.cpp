// The job queue: every queued message waits here as its job text, and runs, one at a time, as
// the GameManager handler the job names, with a completion the handler invokes when its work is
// over. A job that does not read, or that its sender had no business sending, is refused with
// the reason and completes at once, so the moves behind it still run.
#include <spdlog/spdlog.h>

#include "game/online/room_service_manager.h"
#include "game/table/game_manager.h"

namespace bluff {

void RoomServiceManager::OnRoomCallQueue(online::QueuedJob job) {
  mRoomQueue->Push(std::move(job));
}

void RoomServiceManager::ReplaceQueue() {
  mRoomQueue->Replace();
  GetLatestData = false;
}

void RoomServiceManager::OnResultShown() {
  ReplaceQueue();
  mRematchAnswers.clear();  // a rematch's connection check starts from nobody
  mRematchCheckOpen = false;
}

void RoomServiceManager::LeaveAfterTimeouts() {
  Disconnect();
  mGame.OnDisconnectedFromGame();
}

online::TableView RoomServiceManager::ViewOfTable() const {
  online::TableView view{mGame.table()};
  for (int index = 1; index < mGame.GetMaxPlayers(); ++index)
    if (mGame.IsSubstituteAt(index))
      view.playedByMaster[static_cast<size_t>(ToInt(mGame.SeatAtPosition(index)))] = true;
  const Turn pending = mGame.PendingLaySeat();
  view.pendingLaySeat = pending == Turn::Other ? rules::kNoSeat : ToInt(pending);
  view.maxTimer = kTurnTime;
  return view;
}

void RoomServiceManager::OnPlayRoomCall(const online::QueuedJob& queued,
                                        online::JobQueue::Completion done) {
  std::string error;
  const std::optional<online::Job> parsed = online::ParseJob(queued.text, &error);
  const rooms::RemoteCall from{
      queued.senderActor, queued.text.substr(0, queued.text.find('$')), {}};
  if (!parsed) {
    Refuse(from, error);
    return done();
  }
  if (const std::string why = online::RefuseMove(
          ViewOfTable(), SenderOf(queued.senderActor, queued.senderWasMaster), *parsed);
      !why.empty()) {
    Refuse(from, why);
    return done();
  }
  const online::Job& job = *parsed;
  mJobsRun.push_back(queued.text);
  switch (job.kind) {
    case online::JobKind::ShuffledCards:
      return mGame.LoadCardShuffleSyntax(job.text1, job.text2, std::move(done));
    case online::JobKind::OnBluffCards:
      return mGame.OnRemoteBluff(job.cardText, job.flag, ToTurn(job.seat), std::move(done));
    case online::JobKind::SelectedBluff:
      return mGame.OnPlayerSelectedBluff(job.rank, std::move(done));
    case online::JobKind::ShowOpenCards:
      return mGame.ShowOpenCards(std::move(done));
    case online::JobKind::Pass:
      return mGame.OnPlayerSelectedPass(std::move(done));
    case online::JobKind::OnOpen:
      return mGame.OnOpen(job.flag, std::move(done));
    case online::JobKind::RemoteOpenIndex:
      return mGame.RemoteOpenIndex(job.uid, job.cardCount, job.flag, std::move(done));
    case online::JobKind::EndRoundForPlayer:
      return mGame.EndRoundForPlayer(ToTurn(job.seat), std::move(done));
    case online::JobKind::Timer:
      mGame.SetOnlineTimer(job.seconds);
      return done();
    case online::JobKind::LatestState:
      return mGame.RecievedLatestStateData(job.text1, std::move(done));
  }
  done();
}

void RoomServiceManager::WhenQueueIdle() {
  if (!GetLatestData) return;
  GetLatestData = false;
  GetLatestState();
}

}  // namespace bluff
