/*
 * Carries statistics, the achievements document and coin rewards from the game to the backend
 * through the session it refers to. Saving goes through the session's write job, while statistics
 * and rewards use the client directly and so repeat the checks for client, login and connection.
 * The session must outlive this object.
 */
#include "game/account/backend_progress.h"

#include <spdlog/spdlog.h>

#include "game/account/backend_manager.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"

namespace bluff {

void BackendProgress::SubmitStatistic(std::string_view name, int value) {
  backend::Client* client = session_.client();
  if (!client || !session_.loggedInToCurrentSession() || !Game::isConnectedToInternet()) return;
  backend::api::SubmitStatisticsRequest request;
  request.statistics.push_back({std::string(name), value});
  // The name is copied into the callback because the string_view may no longer be valid when the
  // answer comes.
  client->SubmitStatistics(
      request, [this, name = std::string(name)](
                   const backend::Result<backend::api::SubmitStatisticsResponse>& r) {
        if (!r.ok()) {
          session_.LogEvent(GameEvents::GameError,
                            EventBody{"SubmitStatisticError", name + ": " + r.error.message});
        }
      });
}

bool BackendProgress::CanSave() const {
  return session_.loggedInToCurrentSession();
}

void BackendProgress::Save(const std::string& document, std::function<void(bool ok)> done) {
  session_.UpdateUserData(kAchievementsKey, document, /*isPrivate=*/true, std::move(done));
}

void BackendProgress::PayOnce(const std::string& key, int coins,
                              std::function<void(bool paid)> done) {
  // Unlike the session's own operations, a payment that cannot be sent still answers, with false,
  // so the caller can keep the reward for later.
  backend::Client* client = session_.client();
  if (!client || !session_.loggedInToCurrentSession() || !Game::isConnectedToInternet()) {
    if (done) done(false);
    return;
  }
  backend::api::CurrencyChangeRequest request;
  request.amount = coins;
  request.idempotency_key = key;
  // The callback takes a copy of done, since the original is still needed below if the client
  // refuses to send.
  const bool sent = client->AddCurrency(
      std::string(Game::CurrencyCode), request,
      [key, done](const backend::Result<backend::api::CurrencyChangeResponse>& r) {
        if (!r.ok()) {
          spdlog::warn("backend: reward {} not paid: {}", key, r.error.message);
          if (done) done(false);
          return;
        }
        // The balance the backend holds now, paid by this call or an earlier one.
        PlayerProfile::ApplyBackendBalance(static_cast<int>(r.value.balance));
        if (done) done(true);
      });
  if (!sent && done) done(false);
}

}  // namespace bluff
