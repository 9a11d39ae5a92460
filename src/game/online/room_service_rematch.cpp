// The rematch's messages. "OnRematchNow"(seat): a seat wants the rematch (its own player says so,
// or the master for a seat nobody sits at). "OnLoadRematchGame": the master starts the rematch
// without the wishes still missing after 20 s; every client then sends "CheckRematchConnections"
// with its own seat, and the seats that did not answer are played by the computer.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

#include "game/online/call_args.h"
#include "game/online/room_service_manager.h"
#include "game/table/game_manager.h"
#include "game/table/table_setup.h"

namespace bluff {
namespace {

using namespace online::call_args;

std::int32_t I(int value) {
  return static_cast<std::int32_t>(value);
}

}  // namespace

void RoomServiceManager::OnRematch(Turn seat) {
  Send("OnRematchNow", rooms::Target::kAll, {I(ToInt(seat))});
}

std::optional<int> RoomServiceManager::SeatArgument(const rooms::RemoteCall& call) {
  std::string reason;
  if (!ArgsAre(call, {kInt}, reason)) {
    Refuse(call, reason);
    return std::nullopt;
  }
  const int seat = Int(call, 0);
  if (seat < 0 || seat >= mGame.GetMaxPlayers()) {
    Refuse(call, "seat " + std::to_string(seat) + " is not at the table");
    return std::nullopt;
  }
  return seat;
}

void RoomServiceManager::OnRematchNow(const rooms::RemoteCall& call) {
  const std::optional<int> asked = SeatArgument(call);
  if (!asked) return;
  const int seat = *asked;
  const bool fromMaster = call.sender == mClient->room()->master_actor;
  const bool seatIsEmpty =
      std::none_of(mSeatOfActor.begin(), mSeatOfActor.end(),
                   [seat](const auto& entry) { return ToInt(entry.second) == seat; });
  if (SenderOf(call.sender, false).seat != seat && !(fromMaster && seatIsEmpty))
    return Refuse(call, "a seat asks for a rematch only for itself (the master for substitutes)");
  if (!mSetup.IsRematchUnderWay() && !mGame.table().Over()) {
    // A copy that arrives after the rematch began (the master may have had it first).
    spdlog::info("rooms: a rematch wish for Turn{} came after the rematch began", seat + 1);
    return;
  }
  mSetup.OnRematchWanted(ToTurn(seat));
}

void RoomServiceManager::LoadRematchGame() {
  activePlayers = PlayerCount();
  Send("OnLoadRematchGame", rooms::Target::kAll);
}

void RoomServiceManager::OnLoadRematchGame(const rooms::RemoteCall& call) {
  std::string reason;
  if (!ArgsAre(call, {}, reason)) return Refuse(call, reason);
  if (call.sender != mClient->room()->master_actor)
    return Refuse(call, "only the master client starts the rematch");
  if (!mSetup.IsRematchUnderWay()) return Refuse(call, "no rematch is being gathered");
  if (!mGame.mIsARematch) mSetup.PrepareRematch();
  BeginMatch();
  turnsPlaying.clear();
  mSetup.OnRematchFallback();
  CheckRematchConnection();
}

void RoomServiceManager::CheckRematchConnection() {
  activePlayers = PlayerCount();
  mRematchCheckOpen = true;
  Send("CheckRematchConnections", rooms::Target::kAll, {I(ToInt(mGame.localSeat()))});
  FinishRematchCheckWhenComplete();
}

void RoomServiceManager::CheckRematchConnections(const rooms::RemoteCall& call) {
  const std::optional<int> answered = SeatArgument(call);
  if (!answered) return;
  const int seat = *answered;
  if (SenderOf(call.sender, false).seat != seat)
    return Refuse(call, "a seat answers only for itself");
  // Kept by seat, not counted: an answer may come before this client's own start of the
  // rematch (the master's message and the others' answers travel apart), and twice.
  const Turn turn = ToTurn(seat);
  if (std::find(mRematchAnswers.begin(), mRematchAnswers.end(), turn) == mRematchAnswers.end())
    mRematchAnswers.push_back(turn);
  FinishRematchCheckWhenComplete();
}

void RoomServiceManager::FinishRematchCheckWhenComplete() {
  if (!mRematchCheckOpen || static_cast<int>(mRematchAnswers.size()) < activePlayers) return;
  mRematchCheckOpen = false;
  activePlayersAcknowledged = static_cast<int>(mRematchAnswers.size());
  turnsPlaying = mRematchAnswers;
  spdlog::info("rooms: {} of {} seats are there for the rematch", turnsPlaying.size(),
               mGame.GetMaxPlayers());
  mGame.SetRematchSubstitutes(turnsPlaying);
}

}  // namespace bluff
