/*
 * Reads achievements.json into a list of checked achievements. Achievement::Read fills one record
 * and checks its values, while LoadAchievements parses the file, reads the list and then compares
 * the records with each other, since a repeated ID cannot be seen from one record alone.
 */
#include "game/config/achievement.h"

#include <set>

#include "game/config/config_resources.h"
#include "game/config/field_reader.h"

namespace bluff {

Achievement Achievement::Read(FieldReader& fields) {
  Achievement a;
  fields.Read("achievementID", a._achievementID);
  fields.Read("achievementTitle", a._achievementTitle);
  fields.Read("stepsToComplete", a._stepsToComplete);
  fields.Read("completionReward", a._completionReward);
  fields.Read("icon", a._icon);
  if (a._achievementID.empty()) fields.Fail("achievementID", "must not be empty");
  if (a._stepsToComplete <= 0) fields.Fail("stepsToComplete", "must be at least 1");
  if (a._completionReward < 0) fields.Fail("completionReward", "must not be negative");
  return a;
}

std::vector<Achievement> LoadAchievements(const ConfigResources& resources) {
  const auto file = resources.dir() / "achievements.json";
  const auto document = ParseConfigFile(file);
  FieldReader fields(document, file.string());
  std::vector<Achievement> catalogue;
  fields.ReadRecords("achievements", catalogue);
  fields.Finish();
  std::set<std::string> seen;
  // insert returns false in second when the ID is already in the set, so the error names the later
  // copy: for the IDs a, b, a it points at achievements[2].
  for (std::size_t i = 0; i < catalogue.size(); ++i)
    if (!seen.insert(catalogue[i].achievementID()).second)
      throw ConfigError(file.string(), "field \"achievements[" + std::to_string(i) +
                                           "].achievementID\": \"" + catalogue[i].achievementID() +
                                           "\" appears twice");
  return catalogue;
}

}  // namespace bluff
