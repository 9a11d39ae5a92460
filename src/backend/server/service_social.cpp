// The service's leaderboard and friends calls.
#include "backend/api/checks.h"
#include "backend/api/json_codec.h"
#include "backend/api/routes.h"
#include "backend/server/api_error.h"
#include "backend/server/service.h"
#include "backend/server/tickets.h"

namespace backend::server {

namespace ec = api::error_code;

namespace {

api::LeaderboardEntry Entry(storage::BoardEntry&& row) {
  return {row.position, std::move(row.player_id), std::move(row.display_name),
          std::move(row.avatar_url), row.value};
}

}  // namespace

// Works in two passes: the first resolves the submitted names, so an unknown one gives a 404
// before anything is written; the second applies the updates in request order, with index i tying
// each definition to its submitted value.
api::SubmitStatisticsResponse Service::SubmitStatistics(
    const storage::Session& session, const api::SubmitStatisticsRequest& request) {
  Require(api::Check(request));
  std::vector<const StatisticDefinition*> statistics;
  for (const auto& submitted : request.statistics) {
    const auto* statistic = boards_.Find(submitted.name);
    if (!statistic) throw ApiError(404, ec::kNotFound, "there is no statistic " + submitted.name);
    statistics.push_back(statistic);
  }
  // One reading of the clock serves the whole batch, so a weekly reset in the middle of it can't
  // split the values between two weeks.
  const auto now = Now();
  api::SubmitStatisticsResponse answer;
  for (std::size_t i = 0; i < statistics.size(); ++i) {
    const auto& statistic = *statistics[i];
    storage::StatisticUpdate update;
    update.player = session.player;
    update.statistic = statistic.name;
    update.version = boards_.CurrentVersion(statistic, now);
    update.mode = statistic.mode;
    update.value = request.statistics[i].value;
    update.max_value = api::kMaxStatisticValue;
    update.now = now;
    // The answer carries what UpdateStatistic returns, which can differ from what was sent: in
    // kMax mode, submitting 50 over a stored 80 answers 80.
    answer.statistics.push_back({statistic.name, storage_.UpdateStatistic(update)});
    // Has to follow the write: if dropped earlier, a read in between could cache the old board
    // again.
    top_cache_.Forget(statistic.name);
  }
  return answer;
}

std::string Service::Leaderboard(const storage::Session& session, const std::string& statistic_name,
                                 std::int64_t count, std::optional<std::int64_t> version,
                                 bool around_player) {
  const auto* statistic = boards_.Find(statistic_name);
  if (!statistic) throw ApiError(404, ec::kNotFound, "there is no leaderboard " + statistic_name);
  const auto now = Now();
  api::LeaderboardResponse answer;
  answer.statistic = statistic->name;
  answer.current_version = boards_.CurrentVersion(*statistic, now);
  answer.resets_at = boards_.ResetsAt(*statistic, now);
  // Without a version the current board is meant. A weekly statistic now at version 5 accepts 0 to
  // 5 and answers 400 to 6 or -1; one that isn't weekly accepts 0 alone.
  answer.version = version.value_or(answer.current_version);
  if (answer.version > answer.current_version || answer.version < 0 ||
      (!statistic->weekly && answer.version != 0)) {
    throw ApiError(400, ec::kInvalidRequest,
                   "version: " + statistic->name + " has boards from " +
                       (statistic->weekly ? "0" : "0 only") + " to " +
                       std::to_string(answer.current_version));
  }
  // The current version and reset time are in the key because the cached JSON contains them: even
  // the answer for an old week goes out of date at a reset.
  const TopKey key{statistic->name, answer.version, count, answer.current_version,
                   answer.resets_at};
  // The key names no player, so answers centred on one bypass the cache here and again before
  // Keep; otherwise one player's surroundings would be served to another.
  if (!around_player) {
    if (auto kept = top_cache_.Find(key)) return std::move(*kept);
  }
  auto rows = around_player
                  ? storage_.AroundPlayer(statistic->name, answer.version, session.player, count)
                  : storage_.TopOfBoard(statistic->name, answer.version, count);
  answer.entries.reserve(rows.size());
  for (auto& row : rows) answer.entries.push_back(Entry(std::move(row)));
  auto json = api::Encode(answer);
  if (!around_player) top_cache_.Keep(key, json);
  return json;
}

api::FriendCodeResponse Service::FriendCode(const storage::Session& session) {
  // Passes the generator itself, not a finished code, so storage decides whether and when to draw
  // one.
  return {storage_.FriendCode(session.player, NewFriendCode)};
}

// A last_seen_at of 0 never counts as online, and neither does a gap of exactly kOnlineSeconds, as
// the comparison is strict.
api::FriendInfo Service::Friend(const storage::FriendEntry& entry, std::int64_t now) const {
  return {entry.player_id, entry.display_name, entry.avatar_url,
          entry.last_seen_at > 0 && now - entry.last_seen_at < kOnlineSeconds, entry.last_seen_at};
}

api::AddFriendResponse Service::AddFriend(const storage::Session& session,
                                          const api::AddFriendRequest& request) {
  Require(api::Check(request));
  const auto now = Now();
  const auto outcome =
      storage_.AddFriendByCode(session.player, request.friend_code, now, api::kMaxFriends);
  using Status = storage::AddFriendOutcome::Status;
  // Adding an existing friend succeeds and is only flagged in the answer, so a repeated request
  // does no harm. kTooManyFriends leaves the switch for the throw below it.
  switch (outcome.status) {
    case Status::kAdded:
    case Status::kAlreadyFriends:
      return {Friend(outcome.added, now), outcome.status == Status::kAlreadyFriends};
    case Status::kUnknownCode:
      throw ApiError(404, ec::kUnknownFriendCode, "no player has this friend code");
    case Status::kOwnCode:
      throw ApiError(409, ec::kOwnFriendCode, "this is the player's own friend code");
    case Status::kTooManyFriends:
      break;
  }
  throw ApiError(409, ec::kLimitExceeded,
                 "a player has at most " + std::to_string(api::kMaxFriends) + " friends");
}

api::FriendsResponse Service::Friends(const storage::Session& session) {
  const auto now = Now();
  api::FriendsResponse answer;
  for (const auto& entry : storage_.Friends(session.player)) {
    answer.friends.push_back(Friend(entry, now));
  }
  return answer;
}

}  // namespace backend::server
