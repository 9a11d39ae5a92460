#pragma once
// Showing, hiding and sliding the game scene's windows and panels. The table, its set-up and the
// HUD move panels the same way, so the tween lengths and places live here once.
#include <functional>

#include "engine/core/game_object.h"
#include "engine/math.h"

namespace bluff {

inline constexpr float kPanelTween = 0.5f;
inline constexpr float kPanelOutTween = 1.f;
inline constexpr engine::Vec3 kPanelAbove{0, 1000, 0};
inline constexpr engine::Vec3 kPanelBelow{0, -1000, 0};
inline constexpr engine::Vec3 kPanelHome{0, 0, 0};
inline constexpr engine::Vec3 kPanelRight{1000, 0, 0};

// Both take null (a panel the scene has not built) and do nothing.
void ShowWindow(engine::GameObject* window);
void HideWindow(engine::GameObject* window);
// Shows the panel and slides it home from `from` over kPanelTween.
void SlideIn(engine::GameObject* panel, engine::Vec3 from = kPanelAbove);
void SlideOut(engine::GameObject* dialog, engine::GameObject* window);  // up over 1 s, hidden
// Slides the panel up over `seconds`, then runs `then` (at once without a panel).
void SlideOutThen(engine::GameObject* panel, float seconds, std::function<void()> then);
// The panels' common way out: along a path up to kPanelAbove over kPanelTween, then hidden,
// then `done` (at once without a panel).
void SlidePanelOut(engine::GameObject* panel, std::function<void()> done = {});

}  // namespace bluff
