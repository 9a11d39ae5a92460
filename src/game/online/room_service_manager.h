#pragma once
// The game's one component that talks to the room service: the room session and matchmaking,
// the catalogue of match messages (a send operation and a receive handler for each, bound by
// name), the job queue through which every move is played, the match start's exchanges, the
// background and snapshot handling, and the events of players leaving and the master changing.
// It is the table's network (ITableNetwork) and the client library's listener.
//
// The implementation: room_service_manager.cpp (session, matchmaking, room events),
// _messages.cpp (the catalogue: sending and receiving), _jobs.cpp (the queue and what each job
// runs), _resync.cpp (background, snapshots, the connection check, master hand-over),
// _rematch.cpp (the rematch's wishes, its fallback start and its connection check).
//
// Everything runs on the engine's thread: the client library delivers its events inside
// Service(), which Update() calls once per frame.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/online/digest_check.h"
#include "game/online/job_queue.h"
#include "game/online/job_text.h"
#include "game/online/online_settings.h"
#include "game/online/peer_check.h"
#include "game/table/table_network.h"
#include "game/table/table_setup.h"
#include "game/table/table_types.h"
#include "rooms/client/client.h"
#include "rooms/client/listener.h"

namespace bluff {

class GameManager;
class TableSetup;

class RoomServiceManager : public engine::Behaviour, public ITableNetwork, public rooms::Listener {
 public:
  static constexpr const char* GameVersion = online::OnlineSettings::kGameVersion;
  static constexpr const char* kMaxPlayersKey = "MaxPlayers";

  RoomServiceManager(GameManager& game, TableSetup& setup,
                     online::OnlineSettings settings = online::OnlineSettings::ForThisThread());
  ~RoomServiceManager() override;

  GameManager& mGame;
  TableSetup& mSetup;

  // --- the session and matchmaking ---------------------------------------------------------------
  void Connect() override;
  void JoinGame();
  void Disconnect() override;
  void CloseRoom() override;
  bool IsConnected() const override;
  bool InRoom() const override;
  bool IsRoomVisible() const override;
  bool IsMasterClient() const override;
  bool IsOnlyPlayerInTheRoom() const override;
  bool IsMissingOnePlayer() const override;
  bool IsMissingTwoPlayers() const override;
  void StartOnlineMatch() override;
  int PlayerCount() const override;

  // --- a private table (room_service_private.cpp) -----------------------------------------------
  void CreatePrivateRoom(const std::string& name);
  void JoinPrivateRoom(const std::string& name);

  // --- the catalogue's send side -----------------------------------------------------------------
  void OnBluff(const std::string& cards, bool claimed, Turn seat);
  void OnBluff_P3(const std::string& cards, bool claimed, Turn seat);
  void OnSelectedBluff(const std::string& label);
  void ShowOpen();
  void OnPass();
  void OnOpen(bool callerWasRight);
  void SelectOpenIndex(int uid, int cardCount, bool callerWasRight);
  void EndRound(Turn seat);
  void GetTimer();
  void DeclareWinner(Turn seat);
  void SharePlayerInformation();
  void ShareFakePlayerInformation(Turn seat, int avatar, const std::string& name,
                                  int stake) override;
  void ShareShuffledCards(const std::string& names, const std::string& uids) override;
  void GetLatestState();
  void CheckConnection();
  void SendAcknowledgement(Turn seat);

  // The table's moves (ITableNetwork) are the catalogue's messages.
  void SendBluffCards(const std::string& cards, bool claimed, Turn seat,
                      bool threeOrMoreSeats) override;
  void SendSelectedBluff(const std::string& rank) override { OnSelectedBluff(rank); }
  void SendShowOpen() override { ShowOpen(); }
  void SendPass() override { OnPass(); }
  void SendOpen(bool callerWasRight) override { OnOpen(callerWasRight); }
  void SendOpenIndex(int uid, int cardCount, bool callerWasRight) override {
    SelectOpenIndex(uid, cardCount, callerWasRight);
  }
  void SendEndRound(Turn seat) override { EndRound(seat); }
  void SendDeclareWinner(Turn seat) override { DeclareWinner(seat); }
  void SendChatPreset(Turn seat, int index) override;
  void OnResultShown() override;
  void LeaveAfterTimeouts() override;
  void ReplaceJobQueue() override { ReplaceQueue(); }

  // --- the rematch (room_service_rematch.cpp) ---------------------------------------------------
  void OnRematch(Turn seat);  // "OnRematchNow"(seat) to all
  void SendRematchWish(Turn seat) override { OnRematch(seat); }
  void LoadRematchGame() override;  // the master's 20-s fallback
  void CheckRematchConnection();    // "CheckRematchConnections"(own seat) to all

  // --- the job queue -----------------------------------------------------------------------------
  void OnRoomCallQueue(online::QueuedJob job);
  const online::JobQueue& queue() const { return *mRoomQueue; }
  bool GetLatestData = false;  // a snapshot request waits for the queue to run empty

  // --- match start -------------------------------------------------------------------------------
  int activePlayers = 0;  // players in the room when the match started

  // --- background, snapshots, the connection check ---------------------------------------------
  void OnApplicationPause(bool paused) override;
  bool mWasInRoom = false;
  std::chrono::steady_clock::time_point mPauseTime{};
  Turn mActiveIDWhenPaused = Turn::Other;
  bool mWaitForMCSwitch = false;
  int activePlayersAcknowledged = 0;
  std::vector<Turn> turnsPlaying;

  // --- for tests and the simulator -------------------------------------------------------------
  rooms::Client* client() const { return mClient.get(); }
  const online::OnlineSettings& settings() const { return mSettings; }
  const online::DigestCheck& digests() const { return mDigests; }
  // Every job text this client ran, in order, and every peer message it refused, with the reason.
  const std::vector<std::string>& jobsRun() const { return mJobsRun; }
  const std::vector<std::string>& refusals() const { return mRefusals; }
  // A room event or message reached this client (the pump of a test waits for these).
  long long eventsHandled() const { return mEventsHandled; }

 protected:
  void Update() override;
  void OnDestroy() override;

  // rooms::Listener
  void OnConnectedToLobby() override;
  void OnConnectionFailed(const rooms::DisconnectInfo& info) override;
  void OnConnectionLost(const rooms::DisconnectInfo& info) override;
  void OnCreateRoomFailed(rooms::ErrorCode code, const std::string& message) override;
  void OnJoinRoomFailed(rooms::ErrorCode code, const std::string& message) override;
  void OnJoinRandomFailed(rooms::ErrorCode code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnPlayerEntered(const rooms::Player& player) override;
  void OnPlayerLeft(const rooms::Player& player) override;
  void OnMasterChanged(const rooms::Player& newMaster) override;
  void OnCall(const rooms::RemoteCall& call) override;
  void OnError(rooms::ErrorCode code, const std::string& message) override;

 private:
  using Handler = void (RoomServiceManager::*)(const rooms::RemoteCall&);
  // messages
  void RegisterHandlers();
  bool Send(const char* method, rooms::Target target, std::vector<rooms::Value> args = {});
  void Refuse(const rooms::RemoteCall& call, const std::string& reason);
  void QueueFrom(const rooms::RemoteCall& call, std::string text);
  online::Sender SenderOf(int actor, bool wasMaster) const;
  void StartMatch(const rooms::RemoteCall& call);
  void ShareInformation(const rooms::RemoteCall& call);
  void SharingFakePlayerInformation(const rooms::RemoteCall& call);
  void ShuffledCards(const rooms::RemoteCall& call);
  void OnBluffCards(const rooms::RemoteCall& call);
  void SelectedBluff(const rooms::RemoteCall& call);
  void ShowOpenRPC(const rooms::RemoteCall& call);
  void Pass(const rooms::RemoteCall& call);
  void Open(const rooms::RemoteCall& call);
  void OpenIndex(const rooms::RemoteCall& call);
  void EndRoundNow(const rooms::RemoteCall& call);
  void SendTimer(const rooms::RemoteCall& call);
  void DeclareGameWinner(const rooms::RemoteCall& call);
  void GetTheLatestState(const rooms::RemoteCall& call);
  void SendTheLatestState(const rooms::RemoteCall& call);
  void CheckConnections(const rooms::RemoteCall& call);
  void SendAcknowledgementReceived(const rooms::RemoteCall& call);
  void TableDigest(const rooms::RemoteCall& call);
  void ChatPreset(const rooms::RemoteCall& call);
  void BeginMatch();  // "StartMatch" (or the rematch's fallback) accepted
  // rematch
  void OnRematchNow(const rooms::RemoteCall& call);
  void OnLoadRematchGame(const rooms::RemoteCall& call);
  void CheckRematchConnections(const rooms::RemoteCall& call);
  void FinishRematchCheckWhenComplete();
  // The one argument of a call that names a seat of this table; a call that does not is
  // refused here and gives none.
  std::optional<int> SeatArgument(const rooms::RemoteCall& call);
  std::vector<Turn> mRematchAnswers;  // the seats that answered the rematch's check
  bool mRematchCheckOpen = false;     // this client runs that check
  // jobs
  void OnPlayRoomCall(const online::QueuedJob& job, online::JobQueue::Completion done);
  void WhenQueueIdle();
  void ReplaceQueue();
  online::TableView ViewOfTable() const;
  // session
  void SetSeat(int seatNumber);  // 1 to 4: nick name "TurnN" and the local seat
  Turn SeatOfNick(const std::string& nick) const;
  void FreezeSeats();
  void OnTableChanged(bool restored);
  // private tables
  void EnterPrivateRoom();     // in the lobby: create the room of the code, or join it
  void OnJoinedPrivateRoom();  // the room entered: its size, the seat, the screens
  void OnPrivateSetupFailed(TableSetup::PrivateRoomFailure why);
  bool IsSettingUpPrivateTable() const;
  int mCodeAttempts = 0;
  // resync
  engine::Routine WaitingTillQueueIsEmpty(int seat);
  void RequestSnapshotWhenIdle();
  void HandOverMaster();

  online::OnlineSettings mSettings;
  std::unique_ptr<rooms::Client> mClient;
  std::unique_ptr<online::JobQueue> mRoomQueue;
  std::unordered_map<int, Turn> mSeatOfActor;  // frozen when the match starts
  bool mDeckReceived = false;
  bool mMatchStarted = false;
  online::DigestCheck mDigests;
  engine::Subscription mTableChanged;
  std::vector<std::string> mJobsRun;
  std::vector<std::string> mRefusals;
  long long mEventsHandled = 0;
};

}  // namespace bluff
