#pragma once
// Builds the leaderboard, friends and achievements windows and the two banners onto a scene's
// canvas, registered with its controller, over this thread's sources.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/social/achievements_panel.h"
#include "game/social/friends_panel.h"
#include "game/social/game_notification.h"
#include "game/social/leaderboard_panel.h"
#include "game/ui/ui_controller.h"

namespace bluff {

// The backend's side of the windows. Set before the windows are built; the caller keeps them
// alive while they are set.
struct SocialSources {
  ILeaderboardSource* leaderboards = nullptr;
  IFriendsSource* friends = nullptr;
};
void UseSocialSources(SocialSources sources);
SocialSources CurrentSocialSources();

struct SocialWindows {
  UILeaderboardPanel* leaderboard = nullptr;
  UIFriendsPanel* friends = nullptr;
  UIAchievementsPanel* achievements = nullptr;
  UIGameNotification* notification = nullptr;
  UIAchievementsNotification* achievementBanner = nullptr;
};

// Keeps the windows' button subscriptions for the canvas's life.
class SocialWindowBindings : public engine::Behaviour {
 public:
  std::vector<engine::Subscription> taps;
};

SocialWindows BuildSocialWindows(engine::GameObject* canvas, UIController& controller);

}  // namespace bluff
