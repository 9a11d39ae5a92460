/*
 * Converts the login, account, player data, title data, news, currency, event, logout and health
 * messages to JSON and back. Small helpers handle the shared shapes: permissions as words, records
 * by key, maps of strings and balances by currency code. FromJson reads through the json_codec
 * functions and throws DecodeError at the first member of the wrong shape, which may leave `out`
 * half filled. Lengths and ranges are not tested here but in the Check functions. A member renamed
 * in one direction must be renamed in the other.
 */
#include "backend/api/types.h"

#include "backend/api/json_codec.h"

namespace backend::api {

using nlohmann::json;

// Any value other than kPublic is written as "private", so an unexpected one does not open data
// up.
const char* PermissionName(Permission permission) {
  return permission == Permission::kPublic ? "public" : "private";
}

// The match is exact, so "Public" gives nothing. It returns an empty optional instead of throwing,
// which leaves the error's wording to the caller.
std::optional<Permission> ParsePermission(const std::string& text) {
  if (text == "private") return Permission::kPrivate;
  if (text == "public") return Permission::kPublic;
  return std::nullopt;
}

namespace {

Permission RequirePermission(const json& object, const char* name) {
  const auto text = RequireString(object, name);
  const auto permission = ParsePermission(text);
  if (!permission) throw DecodeError(std::string(name) + ": expected \"private\" or \"public\"");
  return *permission;
}

json ToJson(const PlayerData& data) {
  // Begins as an object so that a player without data is sent as {} and not as null, which
  // PlayerDataFromJson would refuse as missing.
  json out = json::object();
  for (const auto& [key, record] : data) out[key] = ToJson(record);
  return out;
}

PlayerData PlayerDataFromJson(const json& object, const char* name) {
  PlayerData data;
  // RequireMember reports absence and RequireObject a wrong kind, both under the same name.
  for (const auto& [key, record] : RequireObject(RequireMember(object, name), name).items()) {
    try {
      // data[key] creates the record that FromJson then fills. Should it throw, the half-filled
      // record goes away with the local `data`.
      FromJson(record, data[key]);
    } catch (const DecodeError& error) {
      // Puts the path in front, since the inner error knows only its own member: a record "deck"
      // without a value reads "player_data.deck: value: missing".
      throw DecodeError(std::string(name) + "." + key + ": " + error.what());
    }
  }
  return data;
}

// An object of string members, e.g. {"shareurl": "..."}; `name` names it in errors.
std::map<std::string, std::string> StringMapFromJson(const json& object, const char* name) {
  std::map<std::string, std::string> out;
  for (const auto& [key, value] : RequireObject(RequireMember(object, name), name).items()) {
    // A null is refused here rather than skipped, with a message such as "data.color: expected a
    // string, got null".
    if (!value.is_string()) {
      throw DecodeError(std::string(name) + "." + key + ": expected a string, got " +
                        KindName(value));
    }
    // A JSON object holds each key once after parsing, so emplace does not meet a key that is
    // already there.
    out.emplace(key, value.get<std::string>());
  }
  return out;
}

Balances BalancesFromJson(const json& object, const char* name) {
  Balances out;
  const auto& balances = RequireObject(RequireMember(object, name), name);
  for (const auto& [code, unused] : balances.items()) {
    // Looks the member up again by its code so that RequireInteger applies its range and type
    // checks. The error then names the code alone, as in "CN: expected a whole number, got a
    // string".
    out.emplace(code, RequireInteger(balances, code.c_str()));
  }
  return out;
}

}  // namespace

json ToJson(const ErrorBody& value) {
  return {{"error", {{"code", value.code}, {"message", value.message}}}};
}
void FromJson(const json& in, ErrorBody& out) {
  // Three checks in one, from the inside out: the answer is an object, it has an "error", and that
  // is an object too. An answer of {} therefore fails with "error: missing".
  const auto& error = RequireObject(RequireMember(RequireObject(in, "answer"), "error"), "error");
  out.code = RequireString(error, "code");
  out.message = RequireString(error, "message");
}

// The answers a login carries are built member by member: a braced list copies every nested
// value once more, which was a good part of a login's cost.
json ToJson(const DataRecord& value) {
  json out = json::object();
  out["value"] = value.value;
  // Sent as a word, not as the enum's number, so reordering the enum does not change the wire
  // format.
  out["permission"] = PermissionName(value.permission);
  out["updated_at"] = value.updated_at;
  return out;
}
void FromJson(const json& in, DataRecord& out) {
  RequireObject(in, "record");
  out.value = RequireString(in, "value");
  // The permission is required in a stored record, unlike in an update request, where leaving it
  // out means private.
  out.permission = RequirePermission(in, "permission");
  out.updated_at = RequireInteger(in, "updated_at");
}

json ToJson(const AccountInfo& value) {
  json out = json::object();
  out["player_id"] = value.player_id;
  out["custom_id"] = value.custom_id;
  out["display_name"] = value.display_name;
  out["avatar_url"] = value.avatar_url;
  out["created_at"] = value.created_at;
  return out;
}
void FromJson(const json& in, AccountInfo& out) {
  RequireObject(in, "account");
  out.player_id = RequireString(in, "player_id");
  // Every member of an account must be present, so an unset name or avatar has to be sent as an
  // empty string.
  out.custom_id = RequireString(in, "custom_id");
  out.display_name = RequireString(in, "display_name");
  out.avatar_url = RequireString(in, "avatar_url");
  out.created_at = RequireInteger(in, "created_at");
}

json ToJson(const GuestLoginRequest& value) {
  return {{"custom_id", value.custom_id}, {"create_account", value.create_account}};
}
void FromJson(const json& in, GuestLoginRequest& out) {
  RequireObject(in, "request");
  out.custom_id = RequireString(in, "custom_id");
  // When the member is missing or null, `out` keeps what it held. Decode passes a fresh object, so
  // there the struct's own default applies; a reused object would keep its earlier value.
  OptionalBool(in, "create_account", out.create_account);
}

json ToJson(const GuestLoginResponse& value) {
  json out = json::object();
  out["session_ticket"] = value.session_ticket;
  out["ticket_expires_at"] = value.ticket_expires_at;
  out["new_account"] = value.new_account;
  out["account"] = ToJson(value.account);
  // Records need their permission turned into a word, so player data goes through its own ToJson;
  // the two maps below hold plain values that nlohmann converts by itself.
  out["player_data"] = ToJson(value.player_data);
  out["title_data"] = value.title_data;
  out["currencies"] = value.currencies;
  return out;
}
void FromJson(const json& in, GuestLoginResponse& out) {
  RequireObject(in, "answer");
  out.session_ticket = RequireString(in, "session_ticket");
  out.ticket_expires_at = RequireInteger(in, "ticket_expires_at");
  out.new_account = RequireBool(in, "new_account");
  // The nested account is decoded in place, and its errors name only the inner member, such as
  // "created_at: missing".
  FromJson(RequireMember(in, "account"), out.account);
  out.player_data = PlayerDataFromJson(in, "player_data");
  out.title_data = StringMapFromJson(in, "title_data");
  // All seven members are required: a player without balances needs an empty object here, as a
  // missing one is an error.
  out.currencies = BalancesFromJson(in, "currencies");
}

json ToJson(const SetDisplayNameRequest& value) {
  return {{"display_name", value.display_name}};
}
void FromJson(const json& in, SetDisplayNameRequest& out) {
  out.display_name = RequireString(RequireObject(in, "request"), "display_name");
}

json ToJson(const SetAvatarUrlRequest& value) {
  return {{"avatar_url", value.avatar_url}};
}
void FromJson(const json& in, SetAvatarUrlRequest& out) {
  out.avatar_url = RequireString(RequireObject(in, "request"), "avatar_url");
}

json ToJson(const UpdatePlayerDataRequest& value) {
  return {{"data", value.data}, {"permission", PermissionName(value.permission)}};
}
void FromJson(const json& in, UpdatePlayerDataRequest& out) {
  RequireObject(in, "request");
  out.data = StringMapFromJson(in, "data");
  // Set outright so that a reused `out` cannot carry an earlier "public" into a request that
  // leaves the permission out.
  out.permission = Permission::kPrivate;
  // Null counts as left out, but an unknown word throws instead of falling back to private.
  if (const auto found = in.find("permission"); found != in.end() && !found->is_null()) {
    out.permission = RequirePermission(in, "permission");
  }
}

json ToJson(const UpdatePlayerDataResponse& value) {
  return {{"updated_at", value.updated_at}};
}
void FromJson(const json& in, UpdatePlayerDataResponse& out) {
  out.updated_at = RequireInteger(RequireObject(in, "answer"), "updated_at");
}

json ToJson(const PlayerDataResponse& value) {
  return {{"player_id", value.player_id}, {"data", ToJson(value.data)}};
}
void FromJson(const json& in, PlayerDataResponse& out) {
  out.player_id = RequireString(RequireObject(in, "answer"), "player_id");
  // The object check on the line above also covers this call.
  out.data = PlayerDataFromJson(in, "data");
}

json ToJson(const TitleDataResponse& value) {
  return {{"data", value.data}};
}
void FromJson(const json& in, TitleDataResponse& out) {
  out.data = StringMapFromJson(RequireObject(in, "answer"), "data");
}

json ToJson(const NewsItem& value) {
  return {{"id", value.id},
          {"title", value.title},
          {"body", value.body},
          {"published_at", value.published_at}};
}
void FromJson(const json& in, NewsItem& out) {
  RequireObject(in, "news item");
  out.id = RequireString(in, "id");
  out.title = RequireString(in, "title");
  out.body = RequireString(in, "body");
  out.published_at = RequireInteger(in, "published_at");
}

json ToJson(const TitleNewsResponse& value) {
  json news = json::array();
  for (const auto& item : value.news) news.push_back(ToJson(item));
  // The finished array is moved in, which spares a copy of all the news bodies.
  return {{"news", std::move(news)}};
}
void FromJson(const json& in, TitleNewsResponse& out) {
  const auto& news = RequireMember(RequireObject(in, "answer"), "news");
  if (!news.is_array())
    throw DecodeError("news: expected an array, got " + std::string(KindName(news)));
  // emplace_back only appends, so old items must go first. The clearing waits until the member is
  // known to be an array; up to that point a refusal leaves the earlier list untouched.
  out.news.clear();
  for (const auto& item : news) FromJson(item, out.news.emplace_back());
}

json ToJson(const BalancesResponse& value) {
  return {{"currencies", value.currencies}};
}
void FromJson(const json& in, BalancesResponse& out) {
  out.currencies = BalancesFromJson(RequireObject(in, "answer"), "currencies");
}

json ToJson(const CurrencyChangeRequest& value) {
  return {{"amount", value.amount}, {"idempotency_key", value.idempotency_key}};
}
void FromJson(const json& in, CurrencyChangeRequest& out) {
  RequireObject(in, "request");
  // Any whole number that fits 64 bits passes; zero, negative and oversized amounts are turned
  // down later by Check(CurrencyChangeRequest).
  out.amount = RequireInteger(in, "amount");
  out.idempotency_key = RequireString(in, "idempotency_key");
}

json ToJson(const CurrencyChangeResponse& value) {
  return {{"currency", value.currency},
          {"change", value.change},
          {"balance", value.balance},
          {"replayed", value.replayed}};
}
void FromJson(const json& in, CurrencyChangeResponse& out) {
  RequireObject(in, "answer");
  out.currency = RequireString(in, "currency");
  out.change = RequireInteger(in, "change");
  out.balance = RequireInteger(in, "balance");
  out.replayed = RequireBool(in, "replayed");
}

json ToJson(const EventRequest& value) {
  json out = {{"name", value.name}, {"body", value.body}};
  // An unset time is left out of the object rather than written as null, although the reader below
  // accepts both.
  if (value.client_time) out["client_time"] = *value.client_time;
  return out;
}
void FromJson(const json& in, EventRequest& out) {
  RequireObject(in, "request");
  out.name = RequireString(in, "name");
  // A request without a body, or with null, ends up with {}, which satisfies the object test in
  // Check(EventRequest).
  out.body = json::object();
  if (const auto found = in.find("body"); found != in.end() && !found->is_null()) {
    // Arrays and plain values are refused at this point; what the object holds inside is kept as
    // it came.
    out.body = RequireObject(*found, "body");
  }
  // Cleared first so that a reused `out` does not keep an old time. The optional also keeps "not
  // given" apart from a real 0.
  out.client_time.reset();
  if (const auto found = in.find("client_time"); found != in.end() && !found->is_null()) {
    out.client_time = RequireInteger(in, "client_time");
  }
}

json ToJson(const EventResponse& value) {
  return {{"accepted", value.accepted}};
}
void FromJson(const json& in, EventResponse& out) {
  out.accepted = RequireBool(RequireObject(in, "answer"), "accepted");
}

json ToJson(const LogoutResponse& value) {
  return {{"logged_out", value.logged_out}};
}
void FromJson(const json& in, LogoutResponse& out) {
  out.logged_out = RequireBool(RequireObject(in, "answer"), "logged_out");
}

json ToJson(const HealthResponse& value) {
  return {{"status", value.status}, {"database", value.database}};
}
void FromJson(const json& in, HealthResponse& out) {
  RequireObject(in, "answer");
  // Both members are free text here: any string is accepted, and reading meaning into it is left
  // to the caller.
  out.status = RequireString(in, "status");
  out.database = RequireString(in, "database");
}

}  // namespace backend::api
