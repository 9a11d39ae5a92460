/*
 * Turns the social windows' questions into backend client calls and converts the replies into the
 * windows' own row types. Each question first obtains the client through Ready; with no client it
 * returns silently, so `done` is not called and the caller has to cope without an answer. A reply
 * that failed still reaches `done`, with false or a failure result and empty data. The component
 * at the end lends its two member sources to the windows after a login and withdraws them when
 * disabled.
 */
#include "game/social/backend_social_sources.h"

#include <algorithm>
#include <climits>

#include "game/account/backend_manager.h"
#include "game/common/game.h"
#include "game/social/social_windows.h"

namespace bluff {
namespace {

// The session's client when a call may go now (online and logged in), else null.
backend::Client* Ready() {
  BackendManager* session = BackendManager::Current();
  if (!session || !session->loggedInToCurrentSession() || !Game::isConnectedToInternet())
    return nullptr;
  return session->client();
}

// Narrows a 64-bit backend number to an int without wrapping: -5 becomes 0 and 3000000000 becomes
// 2147483647.
int Clamp(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT32_MAX));
}

FriendInfo Friend(const backend::api::FriendInfo& info) {
  return {info.display_name, info.player_id, info.avatar_url, info.online};
}

}  // namespace

void BackendLeaderboards::GetTopPlayersLeaderboard(std::string_view statistic, int maxCount,
                                                   Answer done) {
  Ask(statistic, maxCount, false, std::move(done));
}

void BackendLeaderboards::GetLeaderboardAroundPlayer(std::string_view statistic, int maxCount,
                                                     Answer done) {
  Ask(statistic, maxCount, true, std::move(done));
}

void BackendLeaderboards::Ask(std::string_view statistic, int maxCount, bool aroundPlayer,
                              Answer done) {
  backend::Client* client = Ready();
  if (!client) return;
  // The requested count is held to 1..100, so 0 asks for one entry and 500 for a hundred. `done`
  // moves into the callback because the answer arrives after this method's arguments are gone.
  client->GetLeaderboard(
      std::string(statistic), std::clamp(maxCount, 1, 100), aroundPlayer,
      [done = std::move(done)](const backend::Result<backend::api::LeaderboardResponse>& r) {
        std::vector<LeaderboardEntry> entries;
        if (r.ok()) {
          for (const auto& e : r.value.entries)
            entries.push_back(
                {e.display_name, e.player_id, e.avatar_url, Clamp(e.position), Clamp(e.value)});
        }
        if (done) done(r.ok(), std::move(entries));
      });
}

void BackendFriends::GetFriendsList(ListAnswer done) {
  backend::Client* client = Ready();
  if (!client) return;
  client->GetFriends(
      [done = std::move(done)](const backend::Result<backend::api::FriendsResponse>& r) {
        std::vector<FriendInfo> friends;
        if (r.ok())
          for (const auto& f : r.value.friends) friends.push_back(Friend(f));
        if (done) done(r.ok(), std::move(friends));
      });
}

void BackendFriends::GetFriendCode(CodeAnswer done) {
  backend::Client* client = Ready();
  if (!client) return;
  client->GetFriendCode(
      [done = std::move(done)](const backend::Result<backend::api::FriendCodeResponse>& r) {
        if (done) done(r.ok(), r.ok() ? r.value.friend_code : std::string());
      });
}

void BackendFriends::AddFriendByCode(const std::string& code, AddAnswer done) {
  backend::Client* client = Ready();
  if (!client) return;
  client->AddFriend(
      code, [done = std::move(done)](const backend::Result<backend::api::AddFriendResponse>& r) {
        // Starts as Failed, so an error code not matched below is reported as a plain failure.
        AddFriendResult result = AddFriendResult::Failed;
        if (r.ok()) {
          result =
              r.value.already_friends ? AddFriendResult::AlreadyFriends : AddFriendResult::Added;
        } else if (r.error.code == "unknown_friend_code") {
          result = AddFriendResult::UnknownCode;
        } else if (r.error.code == "own_friend_code") {
          result = AddFriendResult::OwnCode;
        }
        if (done) done(result, r.ok() ? Friend(r.value.added) : FriendInfo{});
      });
}

// Subscribes for as long as the component is enabled. A failed login leaves the installed sources
// as they are.
void BackendSocialSources::OnEnable() {
  login_ = BackendManager::onLoginEvent.Subscribe(
      [this](bool success, LoginType, bool, const std::string&) {
        if (success) UseSocialSources({&boards_, &friends_});
      });
}

void BackendSocialSources::OnDisable() {
  // Dropped first, so that a later login cannot install pointers to a disabled component's
  // members.
  login_ = {};
  const SocialSources current = CurrentSocialSources();
  // Clears the sources when either one is ours; a pair installed by somebody else stays in place.
  if (current.leaderboards == &boards_ || current.friends == &friends_) UseSocialSources({});
}

}  // namespace bluff
