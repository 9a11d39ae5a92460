/*
 * Declares the enums shared by the advert code, with the name conversions for placements and
 * completion states.
 */
#pragma once
// The advert placements and how a show ended.
#include <array>
#include <optional>
#include <string_view>

namespace ads {

// The numeric values index per-placement arrays, so a new enumerator must also join kPlacements,
// in the same position.
enum class Placement { Banner, Video, RewardedVideo };
inline constexpr std::array kPlacements{Placement::Banner, Placement::Video,
                                        Placement::RewardedVideo};

// "banner", "video", "rewardedVideo".
std::string_view PlacementName(Placement placement);
std::optional<Placement> PlacementFromName(std::string_view name);

enum class ShowCompletionState { Completed, Skipped, Unknown };
std::string_view CompletionStateName(ShowCompletionState state);

enum class LoadError { Initialization, NoFill, Internal };
enum class ShowError { NotInitialized, NotReady, AlreadyShowing, Internal };

}  // namespace ads
