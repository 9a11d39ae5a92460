#pragma once
// The backend's calls, independent of HTTP: checked requests in, answers out, refusals as
// ApiError. Router turns HTTP requests into these calls.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backend/api/social_types.h"
#include "backend/api/types.h"
#include "backend/server/boards.h"
#include "backend/server/top_cache.h"
#include "backend/storage/storage.h"

namespace backend::server {

struct ServiceConfig {
  std::int64_t ticket_lifetime_seconds = 24 * 3600;
  std::int64_t starting_coins = 1000;
  std::vector<StatisticDefinition> statistics = DefaultStatistics();
  std::int64_t week_start_seconds = 0;  // after Monday 00:00 UTC
  // How long a read top of a board serves again; 0: every read asks the database.
  std::chrono::milliseconds top_cache_lifetime{1000};
};

// A player counts as online this long after its last call.
inline constexpr std::int64_t kOnlineSeconds = 300;
// The last call is written down at most this often per player.
inline constexpr std::int64_t kSeenIntervalSeconds = 60;

// Unix seconds now; tests give a clock of their own.
using Clock = std::function<std::int64_t()>;
std::int64_t SystemNow();

class Service {
 public:
  Service(storage::Storage& storage, ServiceConfig config, Clock clock = SystemNow);

  // The session of an "Authorization: Bearer <ticket>" header value; throws ApiError 401.
  storage::Session Authenticate(std::string_view authorization);
  // Ends the session of the header's ticket; throws ApiError 401 as Authenticate does.
  api::LogoutResponse Logout(std::string_view authorization);

  api::HealthResponse Health(bool& healthy);
  api::GuestLoginResponse Login(const api::GuestLoginRequest& request);
  api::AccountInfo Account(const storage::Session& session);
  api::AccountInfo SetDisplayName(const storage::Session& session,
                                  const api::SetDisplayNameRequest& request);
  api::AccountInfo SetAvatarUrl(const storage::Session& session,
                                const api::SetAvatarUrlRequest& request);
  api::PlayerDataResponse ReadPlayerData(const storage::Session& session,
                                         const std::string& player_id,
                                         const std::vector<std::string>& keys);
  api::UpdatePlayerDataResponse WritePlayerData(const storage::Session& session,
                                                const std::string& player_id,
                                                const api::UpdatePlayerDataRequest& request);
  api::TitleDataResponse TitleData(const std::vector<std::string>& keys);
  api::TitleNewsResponse TitleNews(std::size_t count);
  api::BalancesResponse Balances(const storage::Session& session);
  // sign: +1 for an add, -1 for a subtract.
  api::CurrencyChangeResponse ChangeCurrency(const storage::Session& session,
                                             const std::string& currency, int sign,
                                             const api::CurrencyChangeRequest& request);
  api::EventResponse LogEvent(const storage::Session& session, const api::EventRequest& request);

  api::SubmitStatisticsResponse SubmitStatistics(const storage::Session& session,
                                                 const api::SubmitStatisticsRequest& request);
  // The top `count` of a board, or (around_player) `count` entries centred on the player's
  // own; `version` picks an earlier week's board. The answer comes encoded (as JSON text):
  // the top is served from the cache as it was sent.
  std::string Leaderboard(const storage::Session& session, const std::string& statistic,
                          std::int64_t count, std::optional<std::int64_t> version,
                          bool around_player);
  api::FriendCodeResponse FriendCode(const storage::Session& session);
  api::AddFriendResponse AddFriend(const storage::Session& session,
                                   const api::AddFriendRequest& request);
  api::FriendsResponse Friends(const storage::Session& session);

  std::int64_t Now() const { return clock_(); }

 private:
  api::FriendInfo Friend(const storage::FriendEntry& entry, std::int64_t now) const;
  // The hash of the header's ticket with its session, checked (not expired).
  std::pair<std::string, storage::Session> CheckedSession(std::string_view authorization);

  storage::Storage& storage_;
  ServiceConfig config_;
  Clock clock_;
  Boards boards_;
  TopCache top_cache_;
};

// Throws ApiError 400 when `problem` holds one.
void Require(const std::optional<std::string>& problem);

}  // namespace backend::server
