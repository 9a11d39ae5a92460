#pragma once
// One achievement of the catalogue: its key, the title shown, the steps it takes and the coins it
// pays. The catalogue lives in assets/config/achievements.json, in display order.
#include <string>
#include <vector>

namespace bluff {

class ConfigResources;
class FieldReader;

class Achievement {
 public:
  Achievement() = default;
  Achievement(std::string id, std::string title, int steps, int reward, std::string icon)
      : _achievementID(std::move(id)),
        _achievementTitle(std::move(title)),
        _stepsToComplete(steps),
        _completionReward(reward),
        _icon(std::move(icon)) {}

  const std::string& achievementID() const { return _achievementID; }
  const std::string& achievementTitle() const { return _achievementTitle; }
  int stepsToComplete() const { return _stepsToComplete; }
  int completionReward() const { return _completionReward; }
  const std::string& icon() const { return _icon; }  // picture resource path

  static Achievement Read(FieldReader& fields);

 private:
  std::string _achievementID;
  std::string _achievementTitle;
  int _stepsToComplete = 1;
  int _completionReward = 0;
  std::string _icon;
};

// The catalogue, in file order. Ids are unique, targets positive, rewards not negative.
std::vector<Achievement> LoadAchievements(const ConfigResources& resources);

}  // namespace bluff
