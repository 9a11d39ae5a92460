#pragma once
// UI test helpers: an engine with an event system in its input phase, and rectangles placed
// by their corners.
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "support/engine_fixture.h"

namespace testsupport {

// Places `object` so that its rectangle is `rect`, relative to its parent's lower-left corner
// (for a root: the canvas). Anchors and pivot go to the lower-left corner.
inline engine::GameObject* Place(engine::GameObject* object, engine::Rect rect) {
  auto& t = object->transform();
  t.SetAnchors({0, 0});
  t.sizeDelta = {rect.w, rect.h};
  t.SetAnchoredPosition({rect.x, rect.y});
  return object;
}

// A new object with a placed rectangle.
inline engine::GameObject* CreateRect(const char* name, engine::Rect rect,
                                      engine::GameObject* parent = nullptr) {
  return Place(engine::GameObject::Create(name, parent), rect);
}

class UiTest : public EngineTest {
 protected:
  UiTest() { events_.Install(engine()); }

  engine::EventSystem& events() { return events_; }

  // Queues the events, then runs the frame that handles them.
  void TapAt(engine::Vec2 p) {
    events_.QueueTap(p);
    Frame();
  }
  void MoveTo(engine::Vec2 p) {
    events_.QueuePointerMove(p);
    Frame();
  }
  void Down(engine::Vec2 p) {
    events_.QueuePointerDown(p);
    Frame();
  }
  void Up(engine::Vec2 p) {
    events_.QueuePointerUp(p);
    Frame();
  }

 private:
  engine::EventSystem events_;
};

}  // namespace testsupport
