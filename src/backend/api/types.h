#pragma once
// Requests and answers of the backend's HTTP API as plain values. Times are Unix seconds (UTC).
// Each type has ToJson and FromJson (types.cpp); FromJson throws DecodeError naming the member
// that is missing or of the wrong type, and ignores members it does not know, so either end may
// add members without breaking the other.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace backend::api {

// Every 4xx and 5xx answer: {"error": {"code": "...", "message": "..."}}.
struct ErrorBody {
  std::string code;
  std::string message;
};

// Who may read a player-data key: only its owner, or every logged-in player.
enum class Permission { kPrivate, kPublic };
const char* PermissionName(Permission permission);
std::optional<Permission> ParsePermission(const std::string& text);

struct DataRecord {
  std::string value;
  Permission permission = Permission::kPrivate;
  std::int64_t updated_at = 0;
};
using PlayerData = std::map<std::string, DataRecord>;
using TitleData = std::map<std::string, std::string>;
// Currency code -> balance.
using Balances = std::map<std::string, std::int64_t>;

struct AccountInfo {
  std::string player_id;
  std::string custom_id;
  std::string display_name;  // empty until the player sets one
  std::string avatar_url;    // empty until the player sets one
  std::int64_t created_at = 0;
};

// POST /v1/login/guest
struct GuestLoginRequest {
  std::string custom_id;
  bool create_account = true;
};
struct GuestLoginResponse {
  std::string session_ticket;
  std::int64_t ticket_expires_at = 0;
  bool new_account = false;
  AccountInfo account;
  PlayerData player_data;  // the player's own keys, private and public
  TitleData title_data;
  Balances currencies;
};

// PUT /v1/account/display-name and PUT /v1/account/avatar-url; both answer with AccountInfo.
struct SetDisplayNameRequest {
  std::string display_name;
};
struct SetAvatarUrlRequest {
  std::string avatar_url;
};

// PUT /v1/players/{player_id}/data: every pair gets the one permission.
struct UpdatePlayerDataRequest {
  std::map<std::string, std::string> data;
  Permission permission = Permission::kPrivate;
};
struct UpdatePlayerDataResponse {
  std::int64_t updated_at = 0;
};

// GET /v1/players/{player_id}/data
struct PlayerDataResponse {
  std::string player_id;
  PlayerData data;
};

// GET /v1/title-data
struct TitleDataResponse {
  TitleData data;
};

struct NewsItem {
  std::string id;
  std::string title;
  std::string body;
  std::int64_t published_at = 0;
};
// GET /v1/title-news: newest first.
struct TitleNewsResponse {
  std::vector<NewsItem> news;
};

// GET /v1/currencies
struct BalancesResponse {
  Balances currencies;
};

// POST /v1/currencies/{code}/add and /subtract. amount > 0; the key makes a retry count once.
struct CurrencyChangeRequest {
  std::int64_t amount = 0;
  std::string idempotency_key;
};
struct CurrencyChangeResponse {
  std::string currency;
  std::int64_t change = 0;   // signed: negative for a subtract
  std::int64_t balance = 0;  // the balance right after this change
  bool replayed = false;     // true when the key had been used: nothing changed this time
};

// POST /v1/events
struct EventRequest {
  std::string name;
  nlohmann::json body = nlohmann::json::object();  // an object; empty when the event has none
  std::optional<std::int64_t> client_time;         // the device's clock, kept as sent
};
struct EventResponse {
  bool accepted = true;
};

// POST /v1/logout
struct LogoutResponse {
  bool logged_out = true;
};

// GET /healthz
struct HealthResponse {
  std::string status;    // "ok" or "unavailable"
  std::string database;  // "sqlite" or "postgresql"
};

nlohmann::json ToJson(const ErrorBody& value);
nlohmann::json ToJson(const DataRecord& value);
nlohmann::json ToJson(const AccountInfo& value);
nlohmann::json ToJson(const GuestLoginRequest& value);
nlohmann::json ToJson(const GuestLoginResponse& value);
nlohmann::json ToJson(const SetDisplayNameRequest& value);
nlohmann::json ToJson(const SetAvatarUrlRequest& value);
nlohmann::json ToJson(const UpdatePlayerDataRequest& value);
nlohmann::json ToJson(const UpdatePlayerDataResponse& value);
nlohmann::json ToJson(const PlayerDataResponse& value);
nlohmann::json ToJson(const TitleDataResponse& value);
nlohmann::json ToJson(const NewsItem& value);
nlohmann::json ToJson(const TitleNewsResponse& value);
nlohmann::json ToJson(const BalancesResponse& value);
nlohmann::json ToJson(const CurrencyChangeRequest& value);
nlohmann::json ToJson(const CurrencyChangeResponse& value);
nlohmann::json ToJson(const EventRequest& value);
nlohmann::json ToJson(const EventResponse& value);
nlohmann::json ToJson(const LogoutResponse& value);
nlohmann::json ToJson(const HealthResponse& value);

// FromJson(json, out): fills `out` or throws DecodeError.
void FromJson(const nlohmann::json& json, ErrorBody& out);
void FromJson(const nlohmann::json& json, DataRecord& out);
void FromJson(const nlohmann::json& json, AccountInfo& out);
void FromJson(const nlohmann::json& json, GuestLoginRequest& out);
void FromJson(const nlohmann::json& json, GuestLoginResponse& out);
void FromJson(const nlohmann::json& json, SetDisplayNameRequest& out);
void FromJson(const nlohmann::json& json, SetAvatarUrlRequest& out);
void FromJson(const nlohmann::json& json, UpdatePlayerDataRequest& out);
void FromJson(const nlohmann::json& json, UpdatePlayerDataResponse& out);
void FromJson(const nlohmann::json& json, PlayerDataResponse& out);
void FromJson(const nlohmann::json& json, TitleDataResponse& out);
void FromJson(const nlohmann::json& json, NewsItem& out);
void FromJson(const nlohmann::json& json, TitleNewsResponse& out);
void FromJson(const nlohmann::json& json, BalancesResponse& out);
void FromJson(const nlohmann::json& json, CurrencyChangeRequest& out);
void FromJson(const nlohmann::json& json, CurrencyChangeResponse& out);
void FromJson(const nlohmann::json& json, EventRequest& out);
void FromJson(const nlohmann::json& json, EventResponse& out);
void FromJson(const nlohmann::json& json, LogoutResponse& out);
void FromJson(const nlohmann::json& json, HealthResponse& out);

}  // namespace backend::api
