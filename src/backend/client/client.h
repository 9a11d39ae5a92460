#pragma once
// The backend's client library.
//
// Threading: one worker thread does the HTTP (request_worker.h); every method of Client belongs
// to one thread, the game's main thread, which calls Service() once per frame. Every callback
// runs there, inside Service(), never on the worker thread.
//
// Offline: a call made while the client is offline (forced by the setting, or the platform
// reports no reachability) sends nothing, queues nothing and calls no callback; it returns false.
// Each call's content (body, ticket, idempotency key) is captured when the call is made.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/api/social_types.h"
#include "backend/api/types.h"
#include "backend/client/completions.h"
#include "backend/client/request.h"

namespace backend {

class RequestWorker;

// The outcome of one call: the decoded answer, or why there is none.
template <class T>
struct Result {
  Error error;
  T value{};
  bool ok() const { return !error; }
};
template <class T>
using Callback = std::function<void(const Result<T>&)>;

struct ClientSettings {
  std::string base_url = "http://127.0.0.1:8088";
  TransportSettings transport;
  bool force_offline = false;
  // Asked before every call, on the calling thread; none means always reachable.
  std::function<bool()> reachable;
};

class Client {
 public:
  using Handler = std::function<void(const Response&)>;

  // Throws std::invalid_argument when base_url is not an http:// or https:// address.
  explicit Client(ClientSettings settings);
  // Stops the worker; answers not yet delivered are dropped without a callback.
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Delivers every answer that arrived since the last call. Call once per frame.
  void Service();

  bool online() const;
  void SetForceOffline(bool offline) { settings_.force_offline = offline; }
  // The session ticket sent with every call but the login; the login sets it.
  const std::string& ticket() const { return ticket_; }
  void SetTicket(std::string ticket) { ticket_ = std::move(ticket); }
  bool HasTicket() const { return !ticket_.empty(); }
  // Requests queued and not yet delivered.
  std::size_t pending() const { return handlers_.size(); }

  // Queues one request; `handler` runs in a later Service(). False (nothing sent, no callback)
  // when offline or when the queue is full.
  bool Send(Request request, Handler handler);

  // --- the calls (docs/API.md); each returns what Send returns ---------------------------------
  // Creates the account on first use; on success the client keeps the ticket and the player id.
  bool LoginAsGuest(const api::GuestLoginRequest& request, Callback<api::GuestLoginResponse> done);
  bool SetDisplayName(const std::string& name, Callback<api::AccountInfo> done);
  bool SetAvatarUrl(const std::string& url, Callback<api::AccountInfo> done);
  // The logged-in player's own data. `retry` kNever leaves retrying to the caller.
  bool UpdatePlayerData(const api::UpdatePlayerDataRequest& request,
                        Callback<api::UpdatePlayerDataResponse> done, Retry retry = Retry::kSafe);
  // Any player's data: the owner gets private and public keys, anyone else the public ones.
  bool GetPlayerData(const std::string& player_id, const std::vector<std::string>& keys,
                     Callback<api::PlayerDataResponse> done);
  bool GetTitleData(const std::vector<std::string>& keys, Callback<api::TitleDataResponse> done);
  bool GetTitleNews(int count, Callback<api::TitleNewsResponse> done);
  bool GetBalances(Callback<api::BalancesResponse> done);
  // A change of `currency` by amount > 0. An empty idempotency key gets a fresh one here; every
  // attempt of this call sends the same one, so the server counts the change once.
  bool AddCurrency(const std::string& currency, api::CurrencyChangeRequest request,
                   Callback<api::CurrencyChangeResponse> done);
  bool SubtractCurrency(const std::string& currency, api::CurrencyChangeRequest request,
                        Callback<api::CurrencyChangeResponse> done);
  // Appended once: an event is never retried (a repeat would count it twice).
  bool WriteEvent(const api::EventRequest& request, Callback<api::EventResponse> done);

  // Never retried: a repeat would count a summed statistic twice.
  bool SubmitStatistics(const api::SubmitStatisticsRequest& request,
                        Callback<api::SubmitStatisticsResponse> done);
  // The top `count` of a board, or (aroundPlayer) `count` entries centred on the player's own.
  bool GetLeaderboard(const std::string& statistic, int count, bool aroundPlayer,
                      Callback<api::LeaderboardResponse> done);
  bool GetFriendCode(Callback<api::FriendCodeResponse> done);
  bool AddFriend(const std::string& friendCode, Callback<api::AddFriendResponse> done);
  bool GetFriends(Callback<api::FriendsResponse> done);

  const std::string& player_id() const { return player_id_; }

 private:
  ClientSettings settings_;
  template <class T>
  bool Call(Request request, Callback<T> done);
  bool ChangeCurrency(const std::string& currency, std::string_view suffix,
                      api::CurrencyChangeRequest request,
                      Callback<api::CurrencyChangeResponse> done);

  std::string ticket_;
  std::string player_id_;
  std::shared_ptr<Completions> completions_;
  std::unique_ptr<RequestWorker> worker_;
  std::uint64_t next_id_ = 1;
  std::unordered_map<std::uint64_t, Handler> handlers_;
};

}  // namespace backend
