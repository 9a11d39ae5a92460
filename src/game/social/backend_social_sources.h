#pragma once
// The leaderboard and friends windows' sources over the backend session, and the component that
// installs them for this thread's windows once a login succeeds (and takes them away with it).
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/social/friends_source.h"
#include "game/social/leaderboard_source.h"

namespace bluff {

class BackendLeaderboards : public ILeaderboardSource {
 public:
  void GetTopPlayersLeaderboard(std::string_view statistic, int maxCount, Answer done) override;
  void GetLeaderboardAroundPlayer(std::string_view statistic, int maxCount, Answer done) override;

 private:
  void Ask(std::string_view statistic, int maxCount, bool aroundPlayer, Answer done);
};

class BackendFriends : public IFriendsSource {
 public:
  void GetFriendsList(ListAnswer done) override;
  void GetFriendCode(CodeAnswer done) override;
  void AddFriendByCode(const std::string& code, AddAnswer done) override;
};

// Put beside the BackendManager.
class BackendSocialSources : public engine::Behaviour {
 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  BackendLeaderboards boards_;
  BackendFriends friends_;
  engine::Subscription login_;
};

}  // namespace bluff
