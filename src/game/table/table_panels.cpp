/*
 * Slides panels with tweens that carry the panel's transform as their target, which lets a later
 * slide find and stop an earlier one. Completion callbacks that hide an object hold it weakly,
 * since it may be destroyed while the tween runs.
 */
#include "game/table/table_panels.h"

#include "engine/tween/tween.h"

namespace bluff {

void ShowWindow(engine::GameObject* window) {
  if (window) window->SetActive(true);
}

void HideWindow(engine::GameObject* window) {
  if (window) window->SetActive(false);
}

void SlideIn(engine::GameObject* panel, engine::Vec3 from) {
  if (!panel) return;
  panel->SetActive(true);
  auto& t = panel->transform();
  // Jumping to the start makes the slide begin there wherever an earlier one left the panel.
  t.localPosition = from;
  engine::TweenTo<engine::Vec3>([&t] { return t.localPosition; },
                                [&t](engine::Vec3 p) { t.localPosition = p; }, kPanelHome,
                                kPanelTween)
      .SetTarget(&t);
}

// Only the dialog moves; the window stays active until the slide ends, or is hidden at once
// without a dialog.
void SlideOut(engine::GameObject* dialog, engine::GameObject* window) {
  if (!dialog) {
    HideWindow(window);
    return;
  }
  auto& t = dialog->transform();
  engine::WeakRef<engine::GameObject> weak(window);
  engine::TweenTo<engine::Vec3>([&t] { return t.localPosition; },
                                [&t](engine::Vec3 p) { t.localPosition = p; }, kPanelAbove,
                                kPanelOutTween)
      .SetTarget(&t)
      .OnComplete([weak] {
        if (auto* w = weak.get()) w->SetActive(false);
      });
}

void SlideOutThen(engine::GameObject* panel, float seconds, std::function<void()> then) {
  if (!panel) {
    if (then) then();
    return;
  }
  auto& t = panel->transform();
  // A slide still running on this transform would fight the new one over localPosition.
  engine::CurrentTweenManager().KillTarget(&t);
  engine::TweenTo<engine::Vec3>([&t] { return t.localPosition; },
                                [&t](engine::Vec3 p) { t.localPosition = p; }, kPanelAbove, seconds)
      .SetTarget(&t)
      .OnComplete(std::move(then));
}

void SlidePanelOut(engine::GameObject* panel, std::function<void()> done) {
  if (!panel) {
    if (done) done();
    return;
  }
  auto& t = panel->transform();
  engine::CurrentTweenManager().KillTarget(&t);
  engine::WeakRef<engine::GameObject> weak(panel);
  // The path starts at the current place, so a panel stopped at y = 400 travels from 400 to 1000.
  engine::TweenPath([&t] { return t.localPosition; }, [&t](engine::Vec3 p) { t.localPosition = p; },
                    {t.localPosition, kPanelAbove}, kPanelTween)
      .SetTarget(&t)
      .OnComplete([weak, done = std::move(done)] {
        if (auto* object = weak.get()) object->SetActive(false);
        // Runs after the hiding, so it may show the panel again, and runs even if the panel is
        // gone.
        if (done) done();
      });
}

}  // namespace bluff
