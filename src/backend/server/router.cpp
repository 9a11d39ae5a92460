/*
 * Handle counts a request, charges the bucket of its address and passes it to Dispatch, which
 * compares the path with one route after another and leaves the rest to DispatchSocial. A route
 * that needs a session checks the method first, then calls Authenticate, which also charges the
 * player's bucket, and only then decodes the body or the numbers in the query. Refusals are thrown
 * from any depth, and Handle turns them into answers and counts the outcome.
 */
#include "backend/server/router.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <vector>

#include "backend/api/json_codec.h"
#include "backend/api/routes.h"
#include "backend/server/api_error.h"

namespace backend::server {

namespace ec = api::error_code;

namespace {

// The body as a T: malformed JSON is invalid_json, a sound document of the wrong shape
// invalid_request.
template <typename T>
T DecodeBody(const std::string& body) {
  nlohmann::json json;
  try {
    json = api::ParseJson(body);
  } catch (const api::DecodeError& error) {
    throw ApiError(400, ec::kInvalidJson, error.what());
  }
  T out;
  try {
    api::FromJson(json, out);
  } catch (const api::DecodeError& error) {
    throw ApiError(400, ec::kInvalidRequest, error.what());
  }
  return out;
}

template <typename T>
HttpResponse Ok(const T& answer) {
  return {200, api::Encode(answer), 0};
}

// Equal keys of a multimap stay in the order they were inserted. A request without the parameter
// gives an empty list, not an error.
std::vector<std::string> Keys(const HttpRequest& request) {
  std::vector<std::string> keys;
  const auto [first, last] = request.params.equal_range(std::string(api::kKeyParameter));
  for (auto it = first; it != last; ++it) keys.push_back(it->second);
  return keys;
}

// A whole-number query parameter from `low` to `high`; nothing when it is missing.
std::optional<std::int64_t> NumberParameter(const HttpRequest& request, std::string_view name,
                                            std::int64_t low, std::int64_t high) {
  const auto found = request.params.find(std::string(name));
  if (found == request.params.end()) return std::nullopt;
  std::int64_t number = 0;
  const auto& text = found->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars stops at the first character that does not fit, so "10x" parses as 10 and only the
  // test of `end` refuses it. Empty text and numbers too large for 64 bits come back as an error
  // code.
  if (error != std::errc() || end != text.data() + text.size() || number < low || number > high) {
    throw ApiError(400, ec::kInvalidRequest,
                   std::string(name) + ": must be a whole number from " + std::to_string(low) +
                       " to " + std::to_string(high));
  }
  return number;
}

// A count given in the query is at least 1 by the time of the cast, so a negative number cannot
// wrap into a huge size.
std::size_t NewsCount(const HttpRequest& request) {
  return static_cast<std::size_t>(
      NumberParameter(request, api::kCountParameter, 1, api::kMaxNewsCount)
          .value_or(api::kDefaultNewsCount));
}

// "/v1/players/abc/data" with prefix "/v1/players/" and suffix "/data" -> "abc".
std::optional<std::string> Between(const std::string& path, std::string_view prefix,
                                   std::string_view suffix) {
  // The size test refuses an empty middle and also a prefix and suffix that overlap:
  // "/v1/players/data" starts with "/v1/players/" and ends with "/data", sharing one slash, but
  // its 16 characters are fewer than 12 + 5. Without the test the length given to substr would
  // wrap around.
  if (!path.starts_with(prefix) || !path.ends_with(suffix) ||
      path.size() <= prefix.size() + suffix.size()) {
    return std::nullopt;
  }
  auto middle = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  // The middle must be a single path segment. As the path is already decoded, a slash that was
  // sent as %2F is refused here too.
  if (middle.find('/') != std::string::npos) return std::nullopt;
  return middle;
}

void RequireMethod(const HttpRequest& request, std::string_view method) {
  if (request.method != method) {
    throw ApiError(405, ec::kMethodNotAllowed,
                   request.method + " is not allowed here; use " + std::string(method));
  }
}

// Everything but GET counts, so a successful login or logout adds to the writes as well.
bool IsWrite(const HttpRequest& request) {
  return request.method != "GET";
}

}  // namespace

Router::Router(Service& service, Stats& stats, RouterLimits limits)
    : service_(service),
      stats_(stats),
      per_player_(limits.requests_per_player),
      per_address_(limits.requests_per_address) {}

HttpResponse Router::ErrorResponse(int status, std::string_view code, const std::string& message) {
  return {status, api::Encode(api::ErrorBody{std::string(code), message}), 0};
}

HttpResponse Router::Handle(const HttpRequest& request) {
  ++stats_.requests;
  HttpResponse response;
  try {
    // Charged before any routing, so health checks, logins and unknown paths use up the address's
    // tokens too.
    if (!per_address_.Allow(request.remote_address)) {
      throw ApiError(429, ec::kRateLimited, "too many requests from this address");
    }
    response = Dispatch(request);
  } catch (const ApiError& error) {
    response = ErrorResponse(error.status(), error.code(), error.what());
    // Both limits end here, the address's from just above and the player's from Authenticate, so
    // rate_limited counts the two together.
    if (error.status() == 429) {
      ++stats_.rate_limited;
      response.retry_after_seconds = 1;
    }
  } catch (const storage::StorageUnavailable& error) {
    spdlog::warn("{} {}: database unavailable: {}", request.method, request.path, error.what());
    response = ErrorResponse(503, ec::kUnavailable, "the database is unavailable; retry later");
    response.retry_after_seconds = 1;
  } catch (const std::exception& error) {
    // The text of an unexpected exception goes to the log only; the client gets a fixed message.
    // This general handler has to stay last, since handlers are tried in order and it would take
    // whatever derives from std::exception.
    spdlog::error("{} {}: {}", request.method, request.path, error.what());
    response = ErrorResponse(500, ec::kInternal, "the service failed; the fault is logged");
  }
  // Counted by the final status, however it came about: a failed health check returns 503 without
  // throwing and still is a server error, and a 429 counts as a client error on top of
  // rate_limited.
  if (response.status >= 500) {
    ++stats_.server_errors;
  } else if (response.status >= 400) {
    ++stats_.client_errors;
  } else if (IsWrite(request)) {
    ++stats_.writes;
  }
  return response;
}

// The bucket goes by player id, not by ticket, so several sessions of one player share one
// allowance. Call it once per request: each call takes a token.
storage::Session Router::Authenticate(const HttpRequest& request) {
  auto session = service_.Authenticate(request.authorization);
  if (!per_player_.Allow(session.player_id)) {
    throw ApiError(429, ec::kRateLimited, "too many requests for this player");
  }
  return session;
}

HttpResponse Router::Dispatch(const HttpRequest& request) {
  const auto& path = request.path;
  if (path == api::kHealthPath) {
    RequireMethod(request, "GET");
    bool healthy = false;
    auto answer = service_.Health(healthy);
    return {healthy ? 200 : 503, api::Encode(answer), 0};
  }
  if (path == api::kGuestLoginPath) {
    RequireMethod(request, "POST");
    auto answer = service_.Login(DecodeBody<api::GuestLoginRequest>(request.body));
    // Reached only when Login did not throw, so refused logins are not counted.
    ++stats_.logins;
    if (answer.new_account) ++stats_.accounts_created;
    return Ok(answer);
  }
  if (path == api::kLogoutPath) {
    RequireMethod(request, "POST");
    // The raw header goes to the service, which needs the ticket itself to end the session. Logout
    // therefore does not charge the player's bucket.
    return Ok(service_.Logout(request.authorization));
  }
  if (path == api::kAccountPath) {
    RequireMethod(request, "GET");
    return Ok(service_.Account(Authenticate(request)));
  }
  if (path == api::kDisplayNamePath) {
    RequireMethod(request, "PUT");
    // Authenticated in a statement of its own because C++ does not fix the order in which
    // arguments are evaluated: inside the call below, a bad body could be answered with 400 before
    // a bad ticket gets its 401.
    const auto session = Authenticate(request);
    return Ok(
        service_.SetDisplayName(session, DecodeBody<api::SetDisplayNameRequest>(request.body)));
  }
  if (path == api::kAvatarUrlPath) {
    RequireMethod(request, "PUT");
    const auto session = Authenticate(request);
    return Ok(service_.SetAvatarUrl(session, DecodeBody<api::SetAvatarUrlRequest>(request.body)));
  }
  if (const auto player_id = Between(path, api::kPlayersPrefix, api::kPlayerDataSuffix)) {
    if (request.method == "GET") {
      return Ok(service_.ReadPlayerData(Authenticate(request), *player_id, Keys(request)));
    }
    RequireMethod(request, "PUT");
    const auto session = Authenticate(request);
    return Ok(service_.WritePlayerData(session, *player_id,
                                       DecodeBody<api::UpdatePlayerDataRequest>(request.body)));
  }
  if (path == api::kTitleDataPath) {
    RequireMethod(request, "GET");
    // The session is not needed, only the check: a bad ticket or an exhausted player throws here.
    Authenticate(request);
    return Ok(service_.TitleData(Keys(request)));
  }
  if (path == api::kTitleNewsPath) {
    RequireMethod(request, "GET");
    Authenticate(request);
    return Ok(service_.TitleNews(NewsCount(request)));
  }
  if (path == api::kCurrenciesPath) {
    RequireMethod(request, "GET");
    return Ok(service_.Balances(Authenticate(request)));
  }
  const std::string currencies_prefix = std::string(api::kCurrenciesPath) + "/";
  // Both directions share one service call and differ in the sign alone. The bare currencies path
  // was handled above, and a path with an empty code matches neither suffix.
  for (const auto& [suffix, sign] :
       {std::pair{api::kCurrencyAddSuffix, 1}, std::pair{api::kCurrencySubtractSuffix, -1}}) {
    if (const auto code = Between(path, currencies_prefix, suffix)) {
      RequireMethod(request, "POST");
      const auto session = Authenticate(request);
      return Ok(service_.ChangeCurrency(session, *code, sign,
                                        DecodeBody<api::CurrencyChangeRequest>(request.body)));
    }
  }
  if (path == api::kEventsPath) {
    RequireMethod(request, "POST");
    const auto session = Authenticate(request);
    return Ok(service_.LogEvent(session, DecodeBody<api::EventRequest>(request.body)));
  }
  // An unknown path ends in 404 without a ticket being asked for.
  if (const auto answer = DispatchSocial(request)) return *answer;
  throw ApiError(404, ec::kNotFound, "no such call: " + request.method + " " + path);
}

std::optional<HttpResponse> Router::DispatchSocial(const HttpRequest& request) {
  const auto& path = request.path;
  if (path == api::kStatisticsPath) {
    RequireMethod(request, "POST");
    const auto session = Authenticate(request);
    return Ok(
        service_.SubmitStatistics(session, DecodeBody<api::SubmitStatisticsRequest>(request.body)));
  }
  if (path.starts_with(api::kLeaderboardsPrefix)) {
    // Without the around-me ending the suffix is empty, which every path ends with, so Between
    // takes all that follows the prefix as the statistic's name. A further slash in it gives
    // nothing, and Dispatch answers 404.
    const bool around = path.ends_with(api::kAroundMeSuffix);
    const auto statistic =
        Between(path, api::kLeaderboardsPrefix, around ? api::kAroundMeSuffix : std::string_view{});
    if (!statistic) return std::nullopt;
    RequireMethod(request, "GET");
    const auto session = Authenticate(request);
    const auto count = NumberParameter(request, api::kCountParameter, 1, api::kMaxLeaderboardCount)
                           .value_or(api::kDefaultLeaderboardCount);
    // Unlike the count, a missing version gets no default here and reaches the service as an empty
    // optional.
    const auto version = NumberParameter(request, api::kVersionParameter, 0, INT64_MAX);
    // The service hands over finished JSON text, so it bypasses Ok, which would encode it a second
    // time.
    return HttpResponse{200, service_.Leaderboard(session, *statistic, count, version, around), 0};
  }
  if (path == api::kFriendCodePath) {
    RequireMethod(request, "GET");
    return Ok(service_.FriendCode(Authenticate(request)));
  }
  if (path == api::kFriendsPath) {
    if (request.method == "GET") return Ok(service_.Friends(Authenticate(request)));
    RequireMethod(request, "POST");
    const auto session = Authenticate(request);
    return Ok(service_.AddFriend(session, DecodeBody<api::AddFriendRequest>(request.body)));
  }
  return std::nullopt;
}

}  // namespace backend::server
