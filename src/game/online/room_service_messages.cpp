// The catalogue of match messages: a send operation for each, and a receive handler bound to its
// name. Direct messages act on arrival; queued ones (every move) become job texts in the queue.
// Arguments from other clients are checked for count and type, and strings for size and form,
// before anything is queued; a message that fails is refused with the reason in the log.
#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/services/player_prefs.h"
#include "game/account/player_profile.h"
#include "game/online/call_args.h"
#include "game/online/room_service_manager.h"
#include "game/table/deck_text.h"
#include "game/table/game_manager.h"
#include "game/table/table_chat.h"
#include "game/table/table_setup.h"

namespace bluff {
namespace {

using rooms::Target;
using rooms::Value;
using namespace online::call_args;

// A string that goes into a job text: no "$" (it would split into other pieces) and not oversized.
bool Piece(const std::string& text, size_t limit, std::string& reason) {
  // The limit is inclusive, so a text of exactly `limit` bytes passes. Size is tested before the
  // search for '$', so an oversized text is turned away without being scanned. `reason` is written
  // only on failure.
  if (text.size() > limit) {
    reason = "a text of " + std::to_string(text.size()) + " bytes (at most " +
             std::to_string(limit) + ")";
    return false;
  }
  if (text.find('$') != std::string::npos) {
    reason = "a text with '$'";
    return false;
  }
  return true;
}

// Gives integer arguments a fixed 32-bit type before they are placed in a rooms::Value list,
// whatever type the caller computed them in.
std::int32_t I(int value) {
  return static_cast<std::int32_t>(value);
}

}  // namespace

void RoomServiceManager::RegisterHandlers() {
  // These names must match the ones the send operations pass to Send(), letter for letter. Both
  // bluff messages share one handler because their arguments are the same. "SendAcknowledgement"
  // is bound to SendAcknowledgementReceived, as the plain name is already the send operation.
  static const std::pair<const char*, Handler> kHandlers[] = {
      {"StartMatch", &RoomServiceManager::StartMatch},
      {"ShareInformation", &RoomServiceManager::ShareInformation},
      {"SharingFakePlayerInformation", &RoomServiceManager::SharingFakePlayerInformation},
      {"ShuffledCards", &RoomServiceManager::ShuffledCards},
      {"OnBluffCards", &RoomServiceManager::OnBluffCards},
      {"OnBluffCards_P3", &RoomServiceManager::OnBluffCards},
      {"SelectedBluff", &RoomServiceManager::SelectedBluff},
      {"ShowOpenRPC", &RoomServiceManager::ShowOpenRPC},
      {"Pass", &RoomServiceManager::Pass},
      {"Open", &RoomServiceManager::Open},
      {"OpenIndex", &RoomServiceManager::OpenIndex},
      {"EndRoundNow", &RoomServiceManager::EndRoundNow},
      {"SendTimer", &RoomServiceManager::SendTimer},
      {"DeclareGameWinner", &RoomServiceManager::DeclareGameWinner},
      {"GetTheLatestState", &RoomServiceManager::GetTheLatestState},
      {"SendTheLatestState", &RoomServiceManager::SendTheLatestState},
      {"CheckConnections", &RoomServiceManager::CheckConnections},
      {"SendAcknowledgement", &RoomServiceManager::SendAcknowledgementReceived},
      {"TableDigest", &RoomServiceManager::TableDigest},
      {"ChatPreset", &RoomServiceManager::ChatPreset},
      {"OnRematchNow", &RoomServiceManager::OnRematchNow},
      {"OnLoadRematchGame", &RoomServiceManager::OnLoadRematchGame},
      {"CheckRematchConnections", &RoomServiceManager::CheckRematchConnections},
  };
  // mClient must exist before this runs. The callbacks hold a raw `this`, so the client must not
  // deliver calls once this manager is gone.
  for (const auto& [name, handler] : kHandlers)
    mClient->RegisterCall(name, [this, handler](const rooms::RemoteCall& call) {
      // Counted before the handler checks anything, so a refused message counts as an event too.
      ++mEventsHandled;
      (this->*handler)(call);
    });
}

void RoomServiceManager::OnCall(const rooms::RemoteCall& call) {
  ++mEventsHandled;
  Refuse(call, "no such message at this table");
}

// Outside a room nothing is sent and the result is false. The send operations below do not look at
// the result, so there a message is simply dropped.
bool RoomServiceManager::Send(const char* method, Target target, std::vector<Value> args) {
  if (!InRoom()) return false;
  return mClient->Call(method, target, std::move(args));
}

void RoomServiceManager::Refuse(const rooms::RemoteCall& call, const std::string& reason) {
  // The method name comes from another client, so only its first 40 bytes go into the log line.
  const std::string what = "'" + call.method.substr(0, 40) + "' from actor " +
                           std::to_string(call.sender) + " refused: " + reason;
  spdlog::warn("rooms: {}", what);
  // The list stops growing at 1000 entries, so a peer that keeps sending bad messages cannot fill
  // memory with them. Later refusals still reach the log.
  if (mRefusals.size() < 1000) mRefusals.push_back(what);
}

void RoomServiceManager::QueueFrom(const rooms::RemoteCall& call, std::string text) {
  // Whether the sender is master is settled on arrival and stored with the job. The job may wait
  // behind others, and the master can change before it runs.
  const bool fromMaster = InRoom() && call.sender == mClient->room()->master_actor;
  OnRoomCallQueue({std::move(text), call.sender, fromMaster});
}

// --- match start -------------------------------------------------------------------------------

void RoomServiceManager::StartOnlineMatch() {
  // Target::kAll includes this client, so the master begins its own match in StartMatch like
  // everybody else. There is no master check here because the receivers make it.
  Send("StartMatch", Target::kAll);
}

void RoomServiceManager::StartMatch(const rooms::RemoteCall& call) {
  std::string reason;
  if (!ArgsAre(call, {}, reason)) return Refuse(call, reason);
  if (call.sender != mClient->room()->master_actor)
    return Refuse(call, "only the master client starts the match");
  // After a result only a rematch starts, and only once this seat has asked for it.
  using Stage = TableSetup::RematchStage;
  const Stage stage = mSetup.rematchStage();
  // Before the first match mMatchStarted is false and the stage does not matter. Afterwards a
  // repeated "StartMatch" in the middle of play is refused, since BeginMatch would replace the
  // queue and reset the digests under the running match.
  if (mMatchStarted && stage != Stage::Waiting && stage != Stage::Agreed)
    return Refuse(call, "the match has started already");
  // The master may have had the last wish before this client: the reset is done here.
  if (stage == Stage::Waiting) mSetup.PrepareRematch();
  BeginMatch();
}

void RoomServiceManager::BeginMatch() {
  // Read once at the top, because the flag is cleared at the end and the steps between depend on
  // it.
  const bool rematch = mGame.mIsARematch;
  mMatchStarted = true;
  // For a private table this replaces the keep-alive that EnterPrivateRoom set while friends were
  // gathering.
  mClient->SetBackgroundTimeout(mSettings.matchKeepAlive);
  activePlayers = PlayerCount();
  // A rematch keeps who sits where (a seat whose player left stays a substitute's): the room's
  // order has lost the leavers and no longer says it.
  if (!rematch) FreezeSeats();
  ReplaceQueue();
  mDigests.Reset();
  mJobsRun.clear();
  // Opens the slot for this match's single deal. It has to happen before mSetup.StartOnlineMatch:
  // if a deal is shared from there, ShareShuffledCards sets the flag, and clearing it later would
  // undo that.
  mDeckReceived = false;
  mRematchAnswers.clear();
  mSetup.StartOnlineMatch(IsMasterClient());
  if (!rematch) {
    SharePlayerInformation();
    mSetup.LoadLocalInformation();  // the others' pictures and names until theirs arrive
  }
  mGame.mIsARematch = false;
}

void RoomServiceManager::SharePlayerInformation() {
  // Without a preferences store the profile is not read, and the player goes out as avatar 0 with
  // the guest name.
  const bool stored = engine::PlayerPrefs::store() != nullptr;
  const int avatar = stored ? PlayerProfile::guestAvatarIndex() : 0;
  std::string name = stored ? PlayerProfile::playerName() : std::string(TableSetup::kGuestName);
  // Receivers refuse a longer name in InformationReads, and the avatar and stake would be lost
  // along with it. The limit counts bytes.
  if (name.size() > online::kMaxPlayerName) name.resize(online::kMaxPlayerName);
  Send("ShareInformation", Target::kOthers,
       {I(ToInt(mGame.localSeat())), I(avatar), name, I(mGame.StakeAt(0)), IsMasterClient()});
}

void RoomServiceManager::ShareFakePlayerInformation(Turn seat, int avatar, const std::string& name,
                                                    int stake) {
  // Sent to all, so the master marks the substitute's seat through the same handler as the other
  // clients. The last value is checked by receivers for its type only; they work out who is master
  // from the sender's actor number.
  Send("SharingFakePlayerInformation", Target::kAll,
       {I(ToInt(seat)), I(avatar), name, I(stake), IsMasterClient()});
}

// The five values of a seat's information, checked: a seat of this table, a sane avatar, name
// and stake.
static bool InformationReads(const rooms::RemoteCall& call, int seats, std::string& reason) {
  // This must come first: the reads below rely on the argument count and types being right. With
  // three seats, seat 2 passes and seat 3 is refused.
  if (!ArgsAre(call, {kInt, kInt, kString, kInt, kBool}, reason)) return false;
  const int seat = Int(call, 0);
  if (seat < 0 || seat >= seats)
    reason = "seat " + std::to_string(seat) + " is not at the table";
  else if (Int(call, 1) < 0 || Int(call, 1) >= TableSetup::AvatarCount())
    reason = "no such avatar";
  else if (Str(call, 2).size() > online::kMaxPlayerName)
    reason = "the name is too long";
  else if (Int(call, 3) < 0)
    reason = "a negative stake";
  else
    return true;
  return false;
}

void RoomServiceManager::ShareInformation(const rooms::RemoteCall& call) {
  std::string reason;
  if (!InformationReads(call, mGame.GetMaxPlayers(), reason)) return Refuse(call, reason);
  const Turn seat = ToTurn(Int(call, 0));
  // The sender's seat is looked up from its actor number and compared with the seat in the
  // message, so players can describe only themselves. An actor sitting at seat 1 that names seat 2
  // is refused.
  const online::Sender sender = SenderOf(call.sender, false);
  if (sender.seat != ToInt(seat)) return Refuse(call, "the sender does not sit at that seat");
  const bool fromMaster = call.sender == mClient->room()->master_actor;
  mGame.ShareInformation(seat, Int(call, 1), Str(call, 2), Int(call, 3), fromMaster);
}

void RoomServiceManager::SharingFakePlayerInformation(const rooms::RemoteCall& call) {
  std::string reason;
  if (!InformationReads(call, mGame.GetMaxPlayers(), reason)) return Refuse(call, reason);
  if (call.sender != mClient->room()->master_actor)
    return Refuse(call, "only the master client seats substitutes");
  const Turn seat = ToTurn(Int(call, 0));
  // A substitute may take only a seat that has no actor in mSeatOfActor, so a seated player's name
  // and stake are not overwritten.
  for (const auto& [actor, taken] : mSeatOfActor)
    if (taken == seat) return Refuse(call, "a player sits at that seat");
  mGame.SetFakeMultiplayer(true);
  mGame.ShareInformation(seat, Int(call, 1), Str(call, 2), Int(call, 3), true);
  mGame.MarkAsFakePlayer(seat);
}

void RoomServiceManager::ShareShuffledCards(const std::string& names, const std::string& uids) {
  // The master loads its own deck directly and sends it to the others only. Setting the flag makes
  // this client refuse any "ShuffledCards" that still arrives in this match.
  mDeckReceived = true;
  mGame.LoadCardShuffleSyntax(names, uids);
  Send("ShuffledCards", Target::kOthers, {names, uids});
}

void RoomServiceManager::ShuffledCards(const rooms::RemoteCall& call) {
  std::string reason;
  if (!ArgsAre(call, {kString, kString}, reason)) return Refuse(call, reason);
  // Size and '$' are checked before ParseDeck, so the parser works only on texts of bounded
  // length.
  if (!Piece(Str(call, 0), kMaxDeckTextBytes, reason) ||
      !Piece(Str(call, 1), kMaxDeckTextBytes, reason))
    return Refuse(call, reason);
  if (call.sender != mClient->room()->master_actor)
    return Refuse(call, "only the master client shuffles");
  if (!mMatchStarted || mDeckReceived) return Refuse(call, "no deal is awaited");
  // The parsed deck is not kept. Parsing only proves that the two texts fit together, and the job
  // carries them as they came.
  if (!ParseDeck(Str(call, 0), Str(call, 1), &reason)) return Refuse(call, reason);
  // Set only after every check, so a refused deal leaves the slot open for a good one. Set on
  // queueing, not when the job runs, so a second deal is refused while the first still waits.
  mDeckReceived = true;
  QueueFrom(call, online::ShuffledCardsJob(Str(call, 0), Str(call, 1)));
}

// --- moves -------------------------------------------------------------------------------------

void RoomServiceManager::SendBluffCards(const std::string& cards, bool claimed, Turn seat,
                                        bool threeOrMoreSeats) {
  // Two seats send "OnBluffCards", three or four send "OnBluffCards_P3". The arguments are
  // identical and both arrive in OnBluffCards.
  if (threeOrMoreSeats)
    OnBluff_P3(cards, claimed, seat);
  else
    OnBluff(cards, claimed, seat);
}

void RoomServiceManager::OnBluff(const std::string& cards, bool claimed, Turn seat) {
  // Goes to the sender as well, so a player's own lay passes through the queue in the same way as
  // the others' lays.
  Send("OnBluffCards", Target::kAll, {cards, claimed, I(ToInt(seat))});
}

void RoomServiceManager::OnBluff_P3(const std::string& cards, bool claimed, Turn seat) {
  Send("OnBluffCards_P3", Target::kAll, {cards, claimed, I(ToInt(seat))});
}

void RoomServiceManager::OnBluffCards(const rooms::RemoteCall& call) {
  std::string reason;
  if (!ArgsAre(call, {kString, kBool, kInt}, reason)) return Refuse(call, reason);
  // Filled only to check that the list reads; the job takes the original text.
  std::vector<int> uids;
  if (!Piece(Str(call, 0), online::kMaxCardListText, reason) ||
      !online::ParseCardList(Str(call, 0), uids, &reason))
    return Refuse(call, reason);
  QueueFrom(call, online::BluffCardsJob(Str(call, 0), Bool(call, 1), Int(call, 2)));
}

void RoomServiceManager::OnSelectedBluff(const std::string& label) {
  Send("SelectedBluff", Target::kAll, {label});
}

void RoomServiceManager::SelectedBluff(const rooms::RemoteCall& call) {
  std::string reason;
  if (!ArgsAre(call, {kString}, reason)) return Refuse(call, reason);
  if (rules::ParseRank(Str(call, 0)) == rules::kNoRank) return Refuse(call, "the claim is no rank");
  QueueFrom(call, online::SelectedBluffJob(Str(call, 0)));
}

void RoomServiceManager::ShowOpen() {
  // Sent to the others only, unlike a lay or a pass, so the sender gets no job from its own
  // message.
  Send("ShowOpenRPC", Target::kOthers);
}

void RoomServiceManager::ShowOpenRPC(const rooms::RemoteCall& call) {
  std::string reason;
  if (!ArgsAre(call, {}, reason)) return Refuse(call, reason);
  QueueFrom(call, online::ShowOpenCardsJob());
}

void RoomServiceManager::OnPass() {
  Send("Pass", Target::kAll);
}

void RoomServiceManager::Pass(const rooms::RemoteCall& call) {
  std::string reason;
  if (!ArgsAre(call, {}, reason)) return Refuse(call, reason);
  // The message does not name a seat. Who passed is known only from the actor number that
  // QueueFrom stores with the job.
  QueueFrom(call, online::PassJob());
}

void RoomServiceManager::OnOpen(bool callerWasRight) {
  Send("Open", Target::kOthers, {callerWasRight});
}

void RoomServiceManager::Open(const rooms::RemoteCall& call) {
  std::string reason;
  if (!ArgsAre(call, {kBool}, reason)) return Refuse(call, reason);
  QueueFrom(call, online::OpenJob(Bool(call, 0)));
}

void RoomServiceManager::SelectOpenIndex(int uid, int cardCount, bool callerWasRight) {
  Send("OpenIndex", Target::kOthers, {I(uid), I(cardCount), callerWasRight});
}

void RoomServiceManager::OpenIndex(const rooms::RemoteCall& call) {
  std::string reason;
  if (!ArgsAre(call, {kInt, kInt, kBool}, reason)) return Refuse(call, reason);
  if (!rules::IsCard(Int(call, 0))) return Refuse(call, "no such card");
  // With the card checked above, this accepts lays of 1 to rules::kMaxLay cards; 0 and kMaxLay + 1
  // are refused.
  if (Int(call, 1) < 1 || Int(call, 1) > rules::kMaxLay) return Refuse(call, "no such lay size");
  QueueFrom(call, online::OpenIndexJob(Int(call, 0), Int(call, 1), Bool(call, 2)));
}

void RoomServiceManager::EndRound(Turn seat) {
  Send("EndRoundNow", Target::kAll, {I(ToInt(seat))});
}

void RoomServiceManager::EndRoundNow(const rooms::RemoteCall& call) {
  std::string reason;
  if (!ArgsAre(call, {kInt}, reason)) return Refuse(call, reason);
  QueueFrom(call, online::EndRoundJob(Int(call, 0)));
}

void RoomServiceManager::GetTimer() {
  // Despite its name this sends: it passes this client's own onlineTimer to all, itself included.
  Send("SendTimer", Target::kAll, {mGame.onlineTimer});
}

void RoomServiceManager::SendTimer(const rooms::RemoteCall& call) {
  std::string reason;
  if (!ArgsAre(call, {kFloat}, reason)) return Refuse(call, reason);
  // Refuses NaN and both infinities before the value is written into a job text. std::get<float>
  // cannot throw here because ArgsAre has confirmed the type.
  if (!std::isfinite(std::get<float>(call.args[0]))) return Refuse(call, "the time is no number");
  QueueFrom(call, online::TimerJob(std::get<float>(call.args[0])));
}

void RoomServiceManager::DeclareWinner(Turn seat) {
  Send("DeclareGameWinner", Target::kOthers, {I(ToInt(seat))});
}

void RoomServiceManager::DeclareGameWinner(const rooms::RemoteCall& call) {
  std::string reason;
  if (!ArgsAre(call, {kInt}, reason)) return Refuse(call, reason);
  const int seat = Int(call, 0);
  if (SenderOf(call.sender, false).seat != seat)
    return Refuse(call, "a seat declares only itself the winner");
  // The table finds its winner itself when it has played the moves that made it one; until
  // then the message cannot be checked, and a winner this table does not know is no winner.
  const rules::TableState& table = mGame.table();
  if (!table.Over() || table.winner != seat)
    return Refuse(call, "this table has no such winner (yet)");
  // Acts at once instead of queueing, because the check above shows that this table has already
  // played the deciding move.
  mGame.DeclareGameWinner(ToTurn(seat));
}

// --- table chat: a preset by its index, shown at the sender's seat ---------------------------

void RoomServiceManager::SendChatPreset(Turn seat, int index) {
  // Before the start nobody has a seat that the others would hear it from.
  if (!mMatchStarted) return;
  Send("ChatPreset", Target::kOthers, {I(ToInt(seat)), I(index)});
}

void RoomServiceManager::ChatPreset(const rooms::RemoteCall& call) {
  std::string reason;
  if (!ArgsAre(call, {kInt, kInt}, reason)) return Refuse(call, reason);
  if (SenderOf(call.sender, false).seat != Int(call, 0))
    return Refuse(call, "the sender does not sit at that seat");
  TableChat* chat = mGame.GetComponent<TableChat>();
  if (!chat) return Refuse(call, "this table has no chat");
  // Receive answers with the reason for a refusal, and an empty text means the preset was
  // accepted. The index is judged there, not in this handler.
  reason = chat->Receive(ToTurn(Int(call, 0)), Int(call, 1));
  if (!reason.empty()) Refuse(call, reason);
}

// --- the digests -------------------------------------------------------------------------------

void RoomServiceManager::TableDigest(const rooms::RemoteCall& call) {
  // With digests switched off the message is ignored without being checked, so it does not appear
  // among the refusals.
  if (!mSettings.checkDigests) return;
  std::string reason;
  if (!ArgsAre(call, {kInt, kInt, kString, kString}, reason)) return Refuse(call, reason);
  online::DigestCheck::Report report;
  report.seat = Int(call, 0);
  report.move = Int(call, 1);
  report.text = Str(call, 3);
  // FromHex fills report.digest while it checks the text. The report reaches mDigests only when
  // the digest reads and the accompanying text is within the snapshot limit.
  if (!online::DigestCheck::FromHex(Str(call, 2), report.digest) ||
      report.text.size() > online::kMaxSnapshotText)
    return Refuse(call, "the digest does not read");
  mDigests.OnReport(report);
}

}  // namespace bluff
