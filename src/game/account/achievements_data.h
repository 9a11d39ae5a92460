#pragma once
// The progress of the achievements, as stored in the player data under "achievements": one
// document {"achievements":[{"achievementID":..,"completedSteps":..,"stepsToComplete":..,
// "completed":..,"rewardPaid":..}]}.
//
// "rewardPaid" records, in the same document as the completion, that the coins of a completed
// achievement are in the wallet. A completed entry whose reward is not yet paid is paid again
// (once, by its key) after the next load. Documents written before the member existed paid on
// completion, so a completed entry without it counts as paid.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bluff {

struct AchievementData {
  std::string achievementID;
  int completedSteps = 0;
  int stepsToComplete = 1;
  bool completed = false;
  bool rewardPaid = false;

  bool operator==(const AchievementData&) const = default;
};

struct AchievementsData {
  std::vector<AchievementData> achievements;

  AchievementData* Find(std::string_view id);
  const AchievementData* Find(std::string_view id) const;

  std::string ToJson() const;
  // The document of `text`, or nothing with `error` saying what is wrong (not JSON, a member
  // missing or of the wrong type, negative steps, an empty or repeated id).
  static std::optional<AchievementsData> FromJson(std::string_view text, std::string* error);

  bool operator==(const AchievementsData&) const = default;
};

}  // namespace bluff
