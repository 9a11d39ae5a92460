/*
 * Converts the statistics, leaderboard and friends messages to JSON and back. Encoding builds
 * objects from name and value pairs; decoding runs each member through the json_codec readers, so
 * a wrong shape ends in a DecodeError. The two array templates carry every list by calling the
 * ToJson or FromJson overload of the element type. Member names are written out separately in both
 * directions and must stay equal. Decoding tests types only, and a throw can leave the target
 * partly filled.
 */
#include "backend/api/social_types.h"

#include "backend/api/json_codec.h"

namespace backend::api {

using nlohmann::json;

namespace {

template <typename T>
json ArrayToJson(const std::vector<T>& items) {
  // Starting from an explicit array makes an empty list come out as [] rather than null.
  json out = json::array();
  for (const auto& item : items) out.push_back(ToJson(item));
  return out;
}

template <typename T>
std::vector<T> ArrayFromJson(const json& object, const char* name) {
  // A missing or null list is an error, while [] gives an empty vector.
  const auto& items = RequireMember(object, name);
  if (!items.is_array()) {
    throw DecodeError(std::string(name) + ": expected an array, got " + KindName(items));
  }
  std::vector<T> out;
  out.reserve(items.size());
  // Each element is added first and then decoded in place. If one throws, the whole local vector
  // is dropped, so the caller's list keeps its old content.
  for (const auto& item : items) FromJson(item, out.emplace_back());
  return out;
}

}  // namespace

json ToJson(const StatisticValue& value) {
  return {{"name", value.name}, {"value", value.value}};
}
void FromJson(const json& in, StatisticValue& out) {
  RequireObject(in, "statistic");
  out.name = RequireString(in, "name");
  // Any 64-bit number is taken, negative ones included; the range is left to
  // Check(SubmitStatisticsRequest).
  out.value = RequireInteger(in, "value");
}

json ToJson(const SubmitStatisticsRequest& value) {
  // The double braces matter: a list of name and value pairs becomes an object, while a single
  // pair of braces would give a two-element array.
  return {{"statistics", ArrayToJson(value.statistics)}};
}
void FromJson(const json& in, SubmitStatisticsRequest& out) {
  out.statistics = ArrayFromJson<StatisticValue>(RequireObject(in, "request"), "statistics");
}

json ToJson(const SubmitStatisticsResponse& value) {
  return {{"statistics", ArrayToJson(value.statistics)}};
}
void FromJson(const json& in, SubmitStatisticsResponse& out) {
  out.statistics = ArrayFromJson<StatisticValue>(RequireObject(in, "answer"), "statistics");
}

json ToJson(const LeaderboardEntry& value) {
  return {{"position", value.position},
          {"player_id", value.player_id},
          {"display_name", value.display_name},
          {"avatar_url", value.avatar_url},
          {"value", value.value}};
}
void FromJson(const json& in, LeaderboardEntry& out) {
  RequireObject(in, "entry");
  out.position = RequireInteger(in, "position");
  out.player_id = RequireString(in, "player_id");
  // The string may be empty but must be present, as the Require readers refuse a missing or null
  // member.
  out.display_name = RequireString(in, "display_name");
  out.avatar_url = RequireString(in, "avatar_url");
  out.value = RequireInteger(in, "value");
}

json ToJson(const LeaderboardResponse& value) {
  return {{"statistic", value.statistic},
          {"version", value.version},
          {"current_version", value.current_version},
          {"resets_at", value.resets_at},
          {"entries", ArrayToJson(value.entries)}};
}
void FromJson(const json& in, LeaderboardResponse& out) {
  RequireObject(in, "answer");
  out.statistic = RequireString(in, "statistic");
  out.version = RequireInteger(in, "version");
  out.current_version = RequireInteger(in, "current_version");
  out.resets_at = RequireInteger(in, "resets_at");
  // The object check above covers this call as well, so `in` is passed on directly.
  out.entries = ArrayFromJson<LeaderboardEntry>(in, "entries");
}

json ToJson(const FriendCodeResponse& value) {
  return {{"friend_code", value.friend_code}};
}
void FromJson(const json& in, FriendCodeResponse& out) {
  out.friend_code = RequireString(RequireObject(in, "answer"), "friend_code");
}

json ToJson(const AddFriendRequest& value) {
  return {{"friend_code", value.friend_code}};
}
void FromJson(const json& in, AddFriendRequest& out) {
  // The code is taken as sent, without trimming or a change of case; its form is judged in
  // Check(AddFriendRequest).
  out.friend_code = RequireString(RequireObject(in, "request"), "friend_code");
}

json ToJson(const FriendInfo& value) {
  return {{"player_id", value.player_id},
          {"display_name", value.display_name},
          {"avatar_url", value.avatar_url},
          {"online", value.online},
          {"last_seen_at", value.last_seen_at}};
}
void FromJson(const json& in, FriendInfo& out) {
  RequireObject(in, "friend");
  out.player_id = RequireString(in, "player_id");
  out.display_name = RequireString(in, "display_name");
  out.avatar_url = RequireString(in, "avatar_url");
  out.online = RequireBool(in, "online");
  out.last_seen_at = RequireInteger(in, "last_seen_at");
}

json ToJson(const AddFriendResponse& value) {
  // The field is called `added` because `friend` is a C++ keyword; on the wire it is "friend".
  return {{"friend", ToJson(value.added)}, {"already_friends", value.already_friends}};
}
void FromJson(const json& in, AddFriendResponse& out) {
  RequireObject(in, "answer");
  // Errors from inside the nested object carry no outer name: a missing "online" reads "online:
  // missing".
  FromJson(RequireMember(in, "friend"), out.added);
  out.already_friends = RequireBool(in, "already_friends");
}

json ToJson(const FriendsResponse& value) {
  return {{"friends", ArrayToJson(value.friends)}};
}
void FromJson(const json& in, FriendsResponse& out) {
  out.friends = ArrayFromJson<FriendInfo>(RequireObject(in, "answer"), "friends");
}

}  // namespace backend::api
