/*
 * Converts the achievements' progress between its JSON text and a vector of entries. Reading is
 * all or nothing: the first malformed entry or repeated id rejects the whole document, and the
 * error names the place or the id. Writing puts out every member, rewardPaid included, so text
 * written here no longer depends on the default for a missing flag.
 */
#include "game/account/achievements_data.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>

namespace bluff {
namespace {

using Json = nlohmann::ordered_json;

// Reads one entry, or says which member is wrong.
std::optional<AchievementData> ReadEntry(const Json& item, size_t index, std::string* error) {
  // Prefixes each message with the entry's position, as in achievements[2]: "completed" must be
  // true or false.
  const std::string at = "achievements[" + std::to_string(index) + "]";
  auto fail = [&](const std::string& why) -> std::optional<AchievementData> {
    if (error) *error = at + ": " + why;
    return std::nullopt;
  };
  if (!item.is_object()) return fail("not an object");
  AchievementData entry;
  const auto id = item.find("achievementID");
  if (id == item.end() || !id->is_string() || id->get<std::string>().empty())
    return fail("\"achievementID\" must be a non-empty string");
  entry.achievementID = id->get<std::string>();
  for (auto [name, field] : {std::pair{"completedSteps", &entry.completedSteps},
                             std::pair{"stepsToComplete", &entry.stepsToComplete}}) {
    const auto value = item.find(name);
    if (value == item.end() || !value->is_number_integer())
      return fail(std::string("\"") + name + "\" must be a whole number");
    // Read as 64 bits so that the range is checked before narrowing: 3000000000 is refused instead
    // of wrapping to a negative int.
    const long long n = value->get<long long>();
    if (n < 0 || n > INT32_MAX) return fail(std::string("\"") + name + "\" out of range");
    *field = static_cast<int>(n);
  }
  // Completed steps are not checked against this target, since counting can go past it.
  if (entry.stepsToComplete < 1) return fail("\"stepsToComplete\" must be at least 1");
  const auto completed = item.find("completed");
  if (completed == item.end() || !completed->is_boolean())
    return fail("\"completed\" must be true or false");
  entry.completed = completed->get<bool>();
  const auto paid = item.find("rewardPaid");
  if (paid != item.end() && !paid->is_boolean())
    return fail("\"rewardPaid\" must be true or false");
  // An unfinished entry without the flag therefore reads as unpaid.
  entry.rewardPaid = paid != item.end() ? paid->get<bool>() : entry.completed;
  return entry;
}

}  // namespace

// The pointer leads into the vector, so adding or removing entries, or replacing the set, can
// leave it dangling.
AchievementData* AchievementsData::Find(std::string_view id) {
  for (AchievementData& a : achievements)
    if (a.achievementID == id) return &a;
  return nullptr;
}

const AchievementData* AchievementsData::Find(std::string_view id) const {
  // The cast is sound because the other overload changes nothing, and the result is const again on
  // return.
  return const_cast<AchievementsData*>(this)->Find(id);
}

std::string AchievementsData::ToJson() const {
  Json list = Json::array();
  for (const AchievementData& a : achievements)
    list.push_back(Json{{"achievementID", a.achievementID},
                        {"completedSteps", a.completedSteps},
                        {"stepsToComplete", a.stepsToComplete},
                        {"completed", a.completed},
                        {"rewardPaid", a.rewardPaid}});
  return Json{{"achievements", std::move(list)}}.dump();
}

std::optional<AchievementsData> AchievementsData::FromJson(std::string_view text,
                                                           std::string* error) {
  // With exceptions off, bad text yields a discarded value, which is tested next.
  const Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    if (error) *error = "not JSON";
    return std::nullopt;
  }
  // An empty array is accepted and gives an empty set; telling that apart from unreadable text is
  // left to the caller.
  const auto list = document.is_object() ? document.find("achievements") : document.end();
  if (!document.is_object() || list == document.end() || !list->is_array()) {
    if (error) *error = "no \"achievements\" array";
    return std::nullopt;
  }
  AchievementsData data;
  std::set<std::string> seen;
  for (size_t i = 0; i < list->size(); ++i) {
    auto entry = ReadEntry((*list)[i], i, error);
    if (!entry) return std::nullopt;
    // Ids must be unique because Find stops at the first match, so a second entry would never be
    // updated.
    if (!seen.insert(entry->achievementID).second) {
      if (error) *error = "\"" + entry->achievementID + "\" appears twice";
      return std::nullopt;
    }
    data.achievements.push_back(std::move(*entry));
  }
  return data;
}

}  // namespace bluff
