#pragma once
// The achievements window's content (a recycling list of the catalogue with the player's
// progress) and the banner that shows an achievement as it completes.
#include <deque>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/account/achievements_data.h"
#include "game/config/achievement.h"
#include "game/social/social_list.h"

namespace bluff {

class AchievementsHandler;

struct AchievementItem {
  AchievementItem(AchievementData data, int reward_, std::string icon_, std::string title)
      : achievementData(std::move(data)),
        reward(reward_),
        icon(std::move(icon_)),
        achievementTitle(std::move(title)) {}
  AchievementData achievementData;
  int reward = 0;
  std::string icon;
  std::string achievementTitle;
};

class UIAchievementItem : public engine::Behaviour {
 public:
  engine::Text* nameLabel = nullptr;
  engine::Text* rewardLabel = nullptr;
  engine::Text* completedSteps = nullptr;
  engine::Image* icon = nullptr;
  engine::GameObject* completedTick = nullptr;
  engine::GameObject* achivementIcon = nullptr;
  engine::Image* slider = nullptr;  // a horizontal fill
  const AchievementItem* item = nullptr;

  void UpdateContent(const AchievementItem* row);
  static UIAchievementItem* Create(engine::GameObject* parent, float width, float height);
};

class UIAchievementsPanel : public engine::Behaviour {
 public:
  std::function<AchievementsHandler*()> tracker;  // AchievementsHandler::instance() when unset
  std::function<void()> closeWindow;
  BuiltList achivementsPanelScrollView;
  std::deque<AchievementItem> achievements;

 protected:
  void OnEnable() override;
};

// The rows of the window: the catalogue in order, each with its progress entry by id (no entry:
// no steps yet).
std::deque<AchievementItem> AchievementRows(const AchievementsHandler& handler);

class UIAchievementsNotification : public engine::Behaviour {
 public:
  static constexpr float kSlideTime = 1.f;
  static constexpr float kSlideDelay = 0.2f;

  engine::GameObject* achievementsRoot = nullptr;
  engine::Text* achievementsNameLabel = nullptr;
  engine::Image* icon = nullptr;
  engine::GameObject* flashAnimation = nullptr;  // shown when the banner arrives
  float hideDelay = 3.f;
  float hideYPosition = 500.f;
  int shownCount() const { return shown_; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show(const Achievement& achievement);
  engine::Subscription completed_;
  int shown_ = 0;
};

}  // namespace bluff
