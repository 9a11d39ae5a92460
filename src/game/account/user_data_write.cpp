/*
 * Writes one key of player data through a chain of attempts: Send issues a request, and OnAnswer
 * either ends the job or calls Send again. The callback of the pending request owns the job, which
 * needs no other owner.
 */
#include "game/account/user_data_write.h"

#include "game/common/game.h"

namespace bluff {

void BackendManager::UserDataWrite::Start(backend::Client& client, std::string key,
                                          std::string value, bool isPrivate, int retries,
                                          std::function<void(bool written)> done) {
  // Send calls shared_from_this, so a shared_ptr must already hold the job; this temporary one is
  // gone when Start returns.
  std::make_shared<UserDataWrite>(client, std::move(key), std::move(value), isPrivate, retries,
                                  std::move(done))
      ->Send();
}

BackendManager::UserDataWrite::UserDataWrite(backend::Client& client, std::string key,
                                             std::string value, bool isPrivate, int retries,
                                             std::function<void(bool written)> done)
    : client_(client),
      key_(std::move(key)),
      value_(std::move(value)),
      isPrivate_(isPrivate),
      budget_(retries),
      done_(std::move(done)) {}

void BackendManager::UserDataWrite::Send() {
  backend::api::UpdatePlayerDataRequest request;
  request.data[key_] = value_;
  request.permission =
      isPrivate_ ? backend::api::Permission::kPrivate : backend::api::Permission::kPublic;
  // The job does its own retrying; the library sends each attempt once.
  client_.UpdatePlayerData(
      request, [self = shared_from_this()](const auto& result) { self->OnAnswer(result); },
      backend::Retry::kNever);
}

void BackendManager::UserDataWrite::OnAnswer(
    const backend::Result<backend::api::UpdatePlayerDataResponse>& result) {
  if (result.ok()) {
    key_.clear();
    value_.clear();
    if (done_) done_(true);
    return;
  }
  // The budget counts retries, not attempts: with 2, failures leave 1, 0, then -1, so at most
  // three sends. Offline, the job ends with false whatever budget is left.
  if (Game::isConnectedToInternet() && --budget_ >= 0) {
    Send();
    return;
  }
  if (done_) done_(false);
}

}  // namespace bluff
