/*
 * Calls check their input, throw ApiError for a refusal and leave reading and changing data to
 * storage_. A session starts in Login, which gives the client a ticket and storage only its hash;
 * later CheckedSession hashes the presented ticket again to find the session, for Authenticate and
 * Logout alike. The other calls that act for a player take that session and use its `player` to
 * address storage. Time comes from the injected clock, in whole seconds.
 */
#include "backend/server/service.h"

#include <chrono>

#include "backend/api/checks.h"
#include "backend/api/routes.h"
#include "backend/server/api_error.h"
#include "backend/server/tickets.h"

namespace backend::server {

namespace ec = api::error_code;

std::int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void Require(const std::optional<std::string>& problem) {
  if (problem) throw ApiError(400, ec::kInvalidRequest, *problem);
}

namespace {

void CheckKeys(const std::vector<std::string>& keys) {
  // The number of keys is checked before any single key, which bounds the work of the loop. An
  // empty list passes.
  if (keys.size() > api::kMaxKeysPerRead) {
    throw ApiError(400, ec::kInvalidRequest,
                   "key: at most " + std::to_string(api::kMaxKeysPerRead) + " keys in one read");
  }
  for (const auto& key : keys) Require(api::CheckDataKey(key));
}

}  // namespace

// boards_ and top_cache_ are built from config_, and members are initialised in the order of their
// declaration, so config_ must stay declared above them.
Service::Service(storage::Storage& storage, ServiceConfig config, Clock clock)
    : storage_(storage),
      config_(config),
      clock_(std::move(clock)),
      boards_(config_.statistics, config_.week_start_seconds),
      top_cache_(config_.top_cache_lifetime) {}

std::pair<std::string, storage::Session> Service::CheckedSession(std::string_view authorization) {
  // An empty header value gets an error code of its own, so a client can tell a forgotten ticket
  // from a refused one.
  if (authorization.empty()) {
    throw ApiError(401, ec::kMissingTicket,
                   "this call needs a session ticket: Authorization: Bearer <ticket>");
  }
  if (!authorization.starts_with(api::kBearerPrefix)) {
    throw ApiError(401, ec::kInvalidTicket, "the Authorization header must be Bearer <ticket>");
  }
  const auto ticket = authorization.substr(api::kBearerPrefix.size());
  // A ticket of the wrong shape cannot be one of ours; no need to ask the database.
  if (!api::IsTicketShaped(ticket)) {
    throw ApiError(401, ec::kInvalidTicket, "the session ticket is not valid");
  }
  // Sessions are looked up by hash, so HashTicket must keep giving the value that Login stored; a
  // change to it would make existing tickets unknown.
  auto hash = HashTicket(ticket);
  auto session = storage_.FindSession(hash);
  if (!session) throw ApiError(401, ec::kInvalidTicket, "the session ticket is not valid");
  // The second of expiry itself is already too late: a ticket issued at 1000 with a lifetime of
  // 86400 expires at 87400 and last works at 87399.
  if (session->expires_at <= Now()) {
    throw ApiError(401, ec::kTicketExpired, "the session ticket has expired; log in again");
  }
  return {std::move(hash), std::move(*session)};
}

storage::Session Service::Authenticate(std::string_view authorization) {
  auto session = CheckedSession(authorization).second;
  const auto now = Now();
  // Spares a database write on most calls of a busy player: last seen at 1000, calls up to 1059
  // write nothing and the one at 1060 does. The returned session is updated along with the row.
  if (now - session.last_seen_at >= kSeenIntervalSeconds) {
    storage_.TouchPlayer(session.player, now);
    session.last_seen_at = now;
  }
  return session;
}

api::LogoutResponse Service::Logout(std::string_view authorization) {
  // The hash is the key the session is deleted by. An expired or unknown ticket throws before
  // that, and logging out does not mark the player as seen.
  storage_.DeleteSession(CheckedSession(authorization).first);
  return {true};
}

api::HealthResponse Service::Health(bool& healthy) {
  healthy = storage_.Healthy();
  return {healthy ? "ok" : "unavailable", std::string(storage_.Engine())};
}

api::GuestLoginResponse Service::Login(const api::GuestLoginRequest& request) {
  Require(api::Check(request));
  const auto ticket = NewTicket();
  storage::LoginRequest login;
  login.custom_id = request.custom_id;
  login.create_account = request.create_account;
  // Drawn before it is known whether an account will be created; result->new_account tells
  // afterwards.
  login.new_player_id = NewPlayerId();
  login.starting_coins = config_.starting_coins;
  login.ticket_hash = HashTicket(ticket);
  login.now = Now();
  login.ticket_expires_at = login.now + config_.ticket_lifetime_seconds;
  auto result = storage_.Login(login);
  if (!result) throw ApiError(404, ec::kNotFound, "no account has this custom_id");
  api::GuestLoginResponse response;
  // The only place the plain ticket goes: storage got its hash, so the ticket cannot be read back
  // for the client later.
  response.session_ticket = ticket;
  response.ticket_expires_at = login.ticket_expires_at;
  response.new_account = result->new_account;
  response.account = std::move(result->account);
  response.player_data = std::move(result->player_data);
  response.title_data = std::move(result->title_data);
  response.currencies = std::move(result->currencies);
  return response;
}

api::AccountInfo Service::Account(const storage::Session& session) {
  auto account = storage_.Account(session.player);
  // A session can be found although its account no longer is, so a valid ticket does not guarantee
  // an account.
  if (!account) throw ApiError(404, ec::kNotFound, "the session's account is gone");
  return *account;
}

api::AccountInfo Service::SetDisplayName(const storage::Session& session,
                                         const api::SetDisplayNameRequest& request) {
  Require(api::Check(request));
  return storage_.SetDisplayName(session.player, request.display_name);
}

api::AccountInfo Service::SetAvatarUrl(const storage::Session& session,
                                       const api::SetAvatarUrlRequest& request) {
  Require(api::Check(request));
  return storage_.SetAvatarUrl(session.player, request.avatar_url);
}

api::PlayerDataResponse Service::ReadPlayerData(const storage::Session& session,
                                                const std::string& player_id,
                                                const std::vector<std::string>& keys) {
  CheckKeys(keys);
  const bool own = player_id == session.player_id;
  // The caller's own id needs no lookup, as the session already carries the player. `own` also
  // goes to storage with the read, so that it knows whether the owner is asking.
  const auto player = own ? std::optional(session.player) : storage_.FindPlayer(player_id);
  if (!player) throw ApiError(404, ec::kNotFound, "no player has this id");
  return {player_id, storage_.ReadPlayerData(*player, keys, own)};
}

api::UpdatePlayerDataResponse Service::WritePlayerData(
    const storage::Session& session, const std::string& player_id,
    const api::UpdatePlayerDataRequest& request) {
  // Comes before the check of the data, so another player's id gets 403 whatever the body holds,
  // and whether or not that player exists.
  if (player_id != session.player_id) {
    throw ApiError(403, ec::kForbidden, "a player may write only its own data");
  }
  Require(api::Check(request));
  // Read once, so the time handed to storage is the very time the client gets back.
  const auto now = Now();
  const auto outcome = storage_.WritePlayerData(session.player, request.data, request.permission,
                                                now, api::kMaxKeysPerPlayer);
  if (outcome == storage::WriteOutcome::kTooManyKeys) {
    throw ApiError(409, ec::kLimitExceeded,
                   "a player holds at most " + std::to_string(api::kMaxKeysPerPlayer) +
                       " data keys; nothing was written");
  }
  return {now};
}

api::TitleDataResponse Service::TitleData(const std::vector<std::string>& keys) {
  CheckKeys(keys);
  return {storage_.ReadTitleData(keys)};
}

api::TitleNewsResponse Service::TitleNews(std::size_t count) {
  return {storage_.ReadNews(count)};
}

api::BalancesResponse Service::Balances(const storage::Session& session) {
  return {storage_.ReadBalances(session.player)};
}

api::CurrencyChangeResponse Service::ChangeCurrency(const storage::Session& session,
                                                    const std::string& currency, int sign,
                                                    const api::CurrencyChangeRequest& request) {
  if (currency != api::kCoinsCurrency) {
    throw ApiError(404, ec::kNotFound, "there is no currency of this code");
  }
  Require(api::Check(request));
  storage::CurrencyChange change;
  change.player = session.player;
  change.currency = currency;
  // An amount of 30 with sign -1 becomes a change of -30. The messages below use the request's
  // unsigned amount and put the direction into words.
  change.change = sign * request.amount;
  change.idempotency_key = request.idempotency_key;
  change.max_balance = api::kMaxCurrencyBalance;
  change.now = Now();
  const auto result = storage_.ChangeCurrency(change);
  using Status = storage::CurrencyResult::Status;
  const auto amount = std::to_string(request.amount);
  const auto balance = std::to_string(result.balance);
  switch (result.status) {
    case Status::kApplied:
    // A repeat of a change under the same idempotency_key is a success too, so a client that lost
    // the answer can send the request again; the last field tells it apart.
    case Status::kReplayed:
      return {currency, change.change, result.balance, result.status == Status::kReplayed};
    case Status::kInsufficientFunds:
      throw ApiError(409, ec::kInsufficientFunds,
                     "subtracting " + amount + " " + currency + " from a balance of " + balance +
                         " would go below zero");
    case Status::kBalanceLimit:
      throw ApiError(409, ec::kBalanceLimit,
                     "adding " + amount + " " + currency + " to a balance of " + balance +
                         " would pass " + std::to_string(api::kMaxCurrencyBalance));
    case Status::kKeyConflict:
      // Leaves the switch for the throw below, which also keeps the function from ending without a
      // return value.
      break;
  }
  throw ApiError(409, ec::kIdempotencyConflict, "this idempotency_key was used for another change");
}

api::EventResponse Service::LogEvent(const storage::Session& session,
                                     const api::EventRequest& request) {
  Require(api::Check(request));
  // The event's body is stored as JSON text. The client's time and the service's own go in side by
  // side, so neither replaces the other.
  storage_.AppendEvent(
      {session.player, request.name, request.body.dump(), request.client_time, Now()});
  return {true};
}

}  // namespace backend::server
