#pragma once
// The backend's calls, independent of HTTP: checked requests in, answers out, refusals as
// ApiError. Router turns HTTP requests into these calls.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backend/api/types.h"
#include "backend/storage/storage.h"

namespace backend::server {

struct ServiceConfig {
  std::int64_t ticket_lifetime_seconds = 24 * 3600;
  std::int64_t starting_coins = 1000;
};

// Unix seconds now; tests give a clock of their own.
using Clock = std::function<std::int64_t()>;
std::int64_t SystemNow();

class Service {
 public:
  Service(storage::Storage& storage, ServiceConfig config, Clock clock = SystemNow);

  // The session of an "Authorization: Bearer <ticket>" header value; throws ApiError 401.
  storage::Session Authenticate(std::string_view authorization);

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

  std::int64_t Now() const { return clock_(); }

 private:
  storage::Storage& storage_;
  ServiceConfig config_;
  Clock clock_;
};

// Throws ApiError 400 when `problem` holds one.
void Require(const std::optional<std::string>& problem);

}  // namespace backend::server
