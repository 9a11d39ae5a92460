#pragma once
// Requests and answers of the leaderboard and friends calls (docs/API.md), with ToJson and
// FromJson as in types.h.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace backend::api {

struct StatisticValue {
  std::string name;
  std::int64_t value = 0;
};

// POST /v1/statistics. The answer holds each statistic's value as stored now.
struct SubmitStatisticsRequest {
  std::vector<StatisticValue> statistics;
};
struct SubmitStatisticsResponse {
  std::vector<StatisticValue> statistics;
};

// position: 0-based; players with equal values share one (1, 2, 2, 4 when shown from 1).
struct LeaderboardEntry {
  std::int64_t position = 0;
  std::string player_id;
  std::string display_name;
  std::string avatar_url;
  std::int64_t value = 0;
};

// GET /v1/leaderboards/{statistic} and /v1/leaderboards/{statistic}/around-me
struct LeaderboardResponse {
  std::string statistic;
  std::int64_t version = 0;          // the board answered: a week's number, 0 for all-time
  std::int64_t current_version = 0;  // the board that submissions go to now
  std::int64_t resets_at = 0;        // when the current board ends; 0 when it never does
  std::vector<LeaderboardEntry> entries;
};

// GET /v1/friends/code
struct FriendCodeResponse {
  std::string friend_code;
};

// POST /v1/friends
struct AddFriendRequest {
  std::string friend_code;
};

struct FriendInfo {
  std::string player_id;
  std::string display_name;
  std::string avatar_url;
  bool online = false;  // a call within the last minutes
  std::int64_t last_seen_at = 0;
};

struct AddFriendResponse {
  FriendInfo added;  // "friend"
  bool already_friends = false;
};

// GET /v1/friends
struct FriendsResponse {
  std::vector<FriendInfo> friends;
};

nlohmann::json ToJson(const StatisticValue& value);
nlohmann::json ToJson(const SubmitStatisticsRequest& value);
nlohmann::json ToJson(const SubmitStatisticsResponse& value);
nlohmann::json ToJson(const LeaderboardEntry& value);
nlohmann::json ToJson(const LeaderboardResponse& value);
nlohmann::json ToJson(const FriendCodeResponse& value);
nlohmann::json ToJson(const AddFriendRequest& value);
nlohmann::json ToJson(const FriendInfo& value);
nlohmann::json ToJson(const AddFriendResponse& value);
nlohmann::json ToJson(const FriendsResponse& value);

void FromJson(const nlohmann::json& json, StatisticValue& out);
void FromJson(const nlohmann::json& json, SubmitStatisticsRequest& out);
void FromJson(const nlohmann::json& json, SubmitStatisticsResponse& out);
void FromJson(const nlohmann::json& json, LeaderboardEntry& out);
void FromJson(const nlohmann::json& json, LeaderboardResponse& out);
void FromJson(const nlohmann::json& json, FriendCodeResponse& out);
void FromJson(const nlohmann::json& json, AddFriendRequest& out);
void FromJson(const nlohmann::json& json, FriendInfo& out);
void FromJson(const nlohmann::json& json, AddFriendResponse& out);
void FromJson(const nlohmann::json& json, FriendsResponse& out);

}  // namespace backend::api
