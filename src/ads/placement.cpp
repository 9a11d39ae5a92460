/*
 * Converts the advert enums to fixed names, and placement names back by searching kPlacements
 * through PlacementName, so that each spelling stands in one place.
 */
#include "ads/placement.h"

namespace ads {

std::string_view PlacementName(Placement placement) {
  switch (placement) {
    case Placement::Banner:
      return "banner";
    case Placement::Video:
      return "video";
    case Placement::RewardedVideo:
      return "rewardedVideo";
  }
  return "";
}

// The match is exact and case-sensitive: "video" is found, "Video" gives nullopt.
std::optional<Placement> PlacementFromName(std::string_view name) {
  for (Placement p : kPlacements)
    if (PlacementName(p) == name) return p;
  return std::nullopt;
}

std::string_view CompletionStateName(ShowCompletionState state) {
  switch (state) {
    case ShowCompletionState::Completed:
      return "COMPLETED";
    case ShowCompletionState::Skipped:
      return "SKIPPED";
    case ShowCompletionState::Unknown:
      return "UNKNOWN";
  }
  return "";
}

}  // namespace ads
