// The typed calls of the client library: each builds its request from the caller's values at
// once (so a reused request object can change right after) and decodes the answer on the main
// thread.
#include <cctype>
#include <string>

#include "backend/api/json_codec.h"
#include "backend/api/routes.h"
#include "backend/client/client.h"
#include "backend/client/idempotency_key.h"

namespace backend {
namespace {

// Percent-encoding of one path segment or query value (RFC 3986 unreserved kept as is).
std::string Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Bytes are read as unsigned because isalnum is undefined for negative values and the shifted
  // byte indexes the digit table. A slash (0x2F) becomes %2F, so it cannot split a path segment.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xf]);
    }
  }
  return out;
}

// Repeats the same parameter once per key: with p as its name, the keys a and b append ?p=a&p=b.
// An empty list leaves the path without a query.
std::string WithKeys(std::string path, const std::vector<std::string>& keys) {
  char separator = '?';
  for (const std::string& key : keys) {
    path += separator;
    path += api::kKeyParameter;
    path += '=';
    path += Escape(key);
    separator = '&';
  }
  return path;
}

std::string PlayerDataPath(const std::string& player_id) {
  return std::string(api::kPlayersPrefix) + Escape(player_id) + std::string(api::kPlayerDataSuffix);
}

Request Get(std::string path) {
  Request request;
  request.method = Method::kGet;
  request.path = std::move(path);
  return request;
}

// Encodes the body at once, so the request holds no reference to the caller's object. The retry
// mode stays at its default, kSafe, so a call whose repeat would count twice has to change it
// before passing the request on.
template <class T>
Request Post(std::string_view path, const T& body, Method method = Method::kPost) {
  Request request;
  request.method = method;
  request.path = std::string(path);
  request.body = api::Encode(body);
  return request;
}

}  // namespace

// Common path of the typed calls: stamps the ticket, queues the request and wraps the typed
// callback in a handler that decodes the answer as T.
template <class T>
bool Client::Call(Request request, Callback<T> done) {
  // Copied now, so a login made while this request waits in the queue does not change the ticket
  // it carries.
  request.ticket = ticket_;
  return Send(std::move(request), [done = std::move(done)](const Response& response) {
    Result<T> result;
    result.error = response.error;
    if (!result.error) {
      // Only an answer without an error is decoded. A DecodeError is turned into a kMalformed
      // result here, so it does not escape through Service(); the value then stays
      // default-constructed, because the throw comes before the assignment.
      try {
        result.value = api::Decode<T>(response.body);
      } catch (const api::DecodeError& e) {
        result.error.kind = ErrorKind::kMalformed;
        result.error.status = response.status;
        result.error.code = "malformed_answer";
        result.error.message = std::string("the backend's answer does not read: ") + e.what();
      }
    }
    if (done) done(result);
  });
}

bool Client::LoginAsGuest(const api::GuestLoginRequest& request,
                          Callback<api::GuestLoginResponse> done) {
  // Send() tests this too, but testing it first keeps the current ticket when the client is
  // offline.
  if (!online()) return false;
  Request http = Post(api::kGuestLoginPath, request);
  ticket_.clear();  // a new session: the old ticket is not sent, and is not kept if this fails
  // T is named explicitly because it cannot be deduced from a lambda. Capturing this works because
  // the handler is stored in the client and run by its Service().
  return Call<api::GuestLoginResponse>(
      std::move(http),
      [this, done = std::move(done)](const Result<api::GuestLoginResponse>& result) {
        // Ticket and player id are stored before the caller's callback runs, so that callback can
        // already make calls for the new session.
        if (result.ok()) {
          ticket_ = result.value.session_ticket;
          player_id_ = result.value.account.player_id;
        }
        if (done) done(result);
      });
}

bool Client::SetDisplayName(const std::string& name, Callback<api::AccountInfo> done) {
  return Call(Post(api::kDisplayNamePath, api::SetDisplayNameRequest{name}, Method::kPut),
              std::move(done));
}

bool Client::SetAvatarUrl(const std::string& url, Callback<api::AccountInfo> done) {
  return Call(Post(api::kAvatarUrlPath, api::SetAvatarUrlRequest{url}, Method::kPut),
              std::move(done));
}

bool Client::UpdatePlayerData(const api::UpdatePlayerDataRequest& request,
                              Callback<api::UpdatePlayerDataResponse> done, Retry retry) {
  // The path takes the player id kept from the last successful login, so a write needs a login
  // before it.
  Request http = Post(PlayerDataPath(player_id_), request, Method::kPut);
  http.retry = retry;
  return Call(std::move(http), std::move(done));
}

bool Client::GetPlayerData(const std::string& player_id, const std::vector<std::string>& keys,
                           Callback<api::PlayerDataResponse> done) {
  return Call(Get(WithKeys(PlayerDataPath(player_id), keys)), std::move(done));
}

bool Client::GetTitleData(const std::vector<std::string>& keys,
                          Callback<api::TitleDataResponse> done) {
  return Call(Get(WithKeys(std::string(api::kTitleDataPath), keys)), std::move(done));
}

bool Client::GetTitleNews(int count, Callback<api::TitleNewsResponse> done) {
  // The count goes into the query as given; no range is checked on this side.
  return Call(Get(std::string(api::kTitleNewsPath) + "?" + std::string(api::kCountParameter) + "=" +
                  std::to_string(count)),
              std::move(done));
}

bool Client::GetBalances(Callback<api::BalancesResponse> done) {
  return Call(Get(std::string(api::kCurrenciesPath)), std::move(done));
}

bool Client::ChangeCurrency(const std::string& currency, std::string_view suffix,
                            api::CurrencyChangeRequest request,
                            Callback<api::CurrencyChangeResponse> done) {
  // The key is filled in before the body is encoded, so all attempts of this request carry the
  // same one. Two separate calls with empty keys get different keys and count as two changes; a
  // caller repeating a change itself must pass the earlier key again.
  if (request.idempotency_key.empty()) request.idempotency_key = NewIdempotencyKey();
  const std::string path =
      std::string(api::kCurrenciesPath) + "/" + Escape(currency) + std::string(suffix);
  return Call(Post(path, request), std::move(done));
}

bool Client::AddCurrency(const std::string& currency, api::CurrencyChangeRequest request,
                         Callback<api::CurrencyChangeResponse> done) {
  // The amount stays positive in both directions; only the path suffix tells an add from a
  // subtract.
  return ChangeCurrency(currency, api::kCurrencyAddSuffix, std::move(request), std::move(done));
}

bool Client::SubtractCurrency(const std::string& currency, api::CurrencyChangeRequest request,
                              Callback<api::CurrencyChangeResponse> done) {
  return ChangeCurrency(currency, api::kCurrencySubtractSuffix, std::move(request),
                        std::move(done));
}

bool Client::WriteEvent(const api::EventRequest& request, Callback<api::EventResponse> done) {
  Request http = Post(api::kEventsPath, request);
  // Must be set before Call() takes the request, since Post() leaves it at kSafe.
  http.retry = Retry::kNever;
  return Call(std::move(http), std::move(done));
}

bool Client::SubmitStatistics(const api::SubmitStatisticsRequest& request,
                              Callback<api::SubmitStatisticsResponse> done) {
  Request http = Post(api::kStatisticsPath, request);
  http.retry = Retry::kNever;
  return Call(std::move(http), std::move(done));
}

bool Client::GetLeaderboard(const std::string& statistic, int count, bool aroundPlayer,
                            Callback<api::LeaderboardResponse> done) {
  std::string path = std::string(api::kLeaderboardsPrefix) + Escape(statistic);
  // The suffix belongs to the path, so it is added before the query. For the statistic wins and a
  // count of 10, the order is prefix, wins, suffix, then the count parameter with 10.
  if (aroundPlayer) path += api::kAroundMeSuffix;
  path += "?" + std::string(api::kCountParameter) + "=" + std::to_string(count);
  return Call(Get(std::move(path)), std::move(done));
}

bool Client::GetFriendCode(Callback<api::FriendCodeResponse> done) {
  return Call(Get(std::string(api::kFriendCodePath)), std::move(done));
}

bool Client::AddFriend(const std::string& friendCode, Callback<api::AddFriendResponse> done) {
  // Adding twice is answered "already friends", so a retry is harmless.
  return Call(Post(api::kFriendsPath, api::AddFriendRequest{friendCode}), std::move(done));
}

bool Client::GetFriends(Callback<api::FriendsResponse> done) {
  // Same path as AddFriend(); the method alone makes this a read.
  return Call(Get(std::string(api::kFriendsPath)), std::move(done));
}

}  // namespace backend
