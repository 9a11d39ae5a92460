#pragma once
// The backend's HTTP API in names: paths, headers, error codes and the limits every field is held
// to. docs/API.md describes each call; this header is what both ends compile against.

#include <cstddef>
#include <string_view>

namespace backend::api {

// Every player call lives under /v1; a later incompatible version gets a prefix of its own.
inline constexpr std::string_view kHealthPath = "/healthz";
inline constexpr std::string_view kGuestLoginPath = "/v1/login/guest";
inline constexpr std::string_view kLogoutPath = "/v1/logout";
inline constexpr std::string_view kAccountPath = "/v1/account";
inline constexpr std::string_view kDisplayNamePath = "/v1/account/display-name";
inline constexpr std::string_view kAvatarUrlPath = "/v1/account/avatar-url";
// /v1/players/{player_id}/data
inline constexpr std::string_view kPlayersPrefix = "/v1/players/";
inline constexpr std::string_view kPlayerDataSuffix = "/data";
inline constexpr std::string_view kTitleDataPath = "/v1/title-data";
inline constexpr std::string_view kTitleNewsPath = "/v1/title-news";
inline constexpr std::string_view kCurrenciesPath = "/v1/currencies";
// /v1/currencies/{code}/add and /v1/currencies/{code}/subtract
inline constexpr std::string_view kCurrencyAddSuffix = "/add";
inline constexpr std::string_view kCurrencySubtractSuffix = "/subtract";
inline constexpr std::string_view kEventsPath = "/v1/events";
inline constexpr std::string_view kStatisticsPath = "/v1/statistics";
// /v1/leaderboards/{statistic} and /v1/leaderboards/{statistic}/around-me
inline constexpr std::string_view kLeaderboardsPrefix = "/v1/leaderboards/";
inline constexpr std::string_view kAroundMeSuffix = "/around-me";
inline constexpr std::string_view kFriendsPath = "/v1/friends";
inline constexpr std::string_view kFriendCodePath = "/v1/friends/code";

// The session ticket travels as "Authorization: Bearer <ticket>".
inline constexpr std::string_view kAuthorizationHeader = "Authorization";
inline constexpr std::string_view kBearerPrefix = "Bearer ";
// Query parameters: a repeated "key" picks data keys, "count" the number of news items.
inline constexpr std::string_view kKeyParameter = "key";
inline constexpr std::string_view kCountParameter = "count";
// A leaderboard's "version": the board of an earlier week; the current one when missing.
inline constexpr std::string_view kVersionParameter = "version";

// The one virtual currency of the game.
inline constexpr std::string_view kCoinsCurrency = "CN";

// A ticket is 128 random bits written as 32 lowercase hexadecimal digits.
inline constexpr std::size_t kTicketHexDigits = 32;

// Limits, in Unicode characters ("chars") or in bytes of UTF-8.
inline constexpr std::size_t kMaxCustomIdChars = 100;
inline constexpr std::size_t kMaxDisplayNameChars = 40;
inline constexpr std::size_t kMaxAvatarUrlBytes = 1024;
inline constexpr std::size_t kMaxDataKeyChars = 100;
inline constexpr std::size_t kMaxDataValueBytes = 32768;
inline constexpr std::size_t kMaxKeysPerUpdate = 32;
inline constexpr std::size_t kMaxKeysPerPlayer = 256;
inline constexpr std::size_t kMaxKeysPerRead = 64;
inline constexpr std::size_t kMaxIdempotencyKeyChars = 64;
inline constexpr long long kMaxCurrencyAmount = 1'000'000'000;
inline constexpr long long kMaxCurrencyBalance = 2'147'483'647;  // the game keeps an int
inline constexpr std::size_t kMaxEventNameChars = 64;
inline constexpr std::size_t kMaxEventBodyBytes = 8192;
inline constexpr std::size_t kMaxNewsTitleChars = 200;
inline constexpr std::size_t kMaxNewsBodyBytes = 16384;
inline constexpr std::size_t kMaxNewsCount = 100;
inline constexpr std::size_t kDefaultNewsCount = 10;
inline constexpr std::size_t kMaxTitleDataValueBytes = 65536;
inline constexpr std::size_t kMaxStatisticsPerSubmit = 8;
inline constexpr std::size_t kMaxStatisticNameChars = 64;
inline constexpr long long kMaxStatisticValue = 2'147'483'647;  // the game keeps an int
inline constexpr std::size_t kMaxLeaderboardCount = 100;
inline constexpr std::size_t kDefaultLeaderboardCount = 10;
inline constexpr std::size_t kMinFriendCodeChars = 4;
inline constexpr std::size_t kMaxFriendCodeChars = 16;
inline constexpr long long kMaxFriends = 500;
// JSON nested deeper than this is refused before anything walks it.
inline constexpr int kMaxJsonDepth = 32;

// The "code" member of every error answer. Clients branch on the code; the message is for people.
namespace error_code {
inline constexpr std::string_view kInvalidJson = "invalid_json";                  // 400
inline constexpr std::string_view kInvalidRequest = "invalid_request";            // 400
inline constexpr std::string_view kMissingTicket = "missing_ticket";              // 401
inline constexpr std::string_view kInvalidTicket = "invalid_ticket";              // 401
inline constexpr std::string_view kTicketExpired = "ticket_expired";              // 401
inline constexpr std::string_view kForbidden = "forbidden";                       // 403
inline constexpr std::string_view kNotFound = "not_found";                        // 404
inline constexpr std::string_view kMethodNotAllowed = "method_not_allowed";       // 405
inline constexpr std::string_view kInsufficientFunds = "insufficient_funds";      // 409
inline constexpr std::string_view kBalanceLimit = "balance_limit";                // 409
inline constexpr std::string_view kIdempotencyConflict = "idempotency_conflict";  // 409
inline constexpr std::string_view kLimitExceeded = "limit_exceeded";              // 409
inline constexpr std::string_view kUnknownFriendCode = "unknown_friend_code";     // 404
inline constexpr std::string_view kOwnFriendCode = "own_friend_code";             // 409
inline constexpr std::string_view kPayloadTooLarge = "payload_too_large";         // 413
inline constexpr std::string_view kRateLimited = "rate_limited";                  // 429
inline constexpr std::string_view kInternal = "internal";                         // 500
inline constexpr std::string_view kUnavailable = "unavailable";                   // 503
}  // namespace error_code

}  // namespace backend::api
