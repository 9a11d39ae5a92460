#pragma once
// Turns the platform's raw input into UI events. The platform (or a test, or a bot) queues
// pointer, key and text events in canvas coordinates at any time; Process(), the engine's input
// phase, applies them in order: it updates Input's frame state and dispatches pointer events to
// the object under the pointer.
//
// Ray-cast: the topmost (last drawn, see draw_order.h) active, enabled Graphic with raycastTarget
// whose rectangle contains the point, skipping those under a CanvasGroup that does not block
// raycasts and points clipped away by a Mask above it. An event goes to the first object, from
// the one hit upwards, that has an active, enabled behaviour implementing its handler interface;
// there, every such behaviour gets it, except Selectables that are not interactable.
//
// Hovering is checked again at the end of every Process(), so that an object appearing under a
// resting mouse gets its enter. Click: a pointer-down and a pointer-up whose click handler is the
// same object. Enter and exit go to every object whose hovered state changes (the hit object and
// its ancestors). A drag starts once a pressed pointer moves dragThreshold away; when the drag goes
// to another object than the press (a list scrolled under a button), the press ends there, without
// a click. A pointer-down selects the first selectable object up from the hit (or nothing); keys
// and text go to it.
//
// Events queued while Process() runs (a bot tapping from a click handler) wait for the next frame.
// One per engine; the latest one made on a thread is that thread's Current().
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math.h"
#include "engine/ui/input.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class Graphic;

class EventSystem {
 public:
  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem* Current();

  // Makes Process() the engine's input phase and ray-casts into that engine. The event system
  // must outlive the frames it is installed for.
  void Install(Engine& engine);

  // Queue from the engine's thread (other threads: through the engine's main-thread queue).

  void QueuePointerDown(Vec2 position, int pointerId = 0);
  void QueuePointerUp(Vec2 position, int pointerId = 0);
  void QueuePointerMove(Vec2 position, int pointerId = 0);
  // Wheel steps: y > 0 rolled away from the user, x > 0 to the right.
  void QueueScroll(Vec2 position, Vec2 delta);
  void QueueKeyDown(Key key);
  void QueueKeyUp(Key key);
  void QueueText(std::string utf8);
  // A down and an up at one point, handled in the next frame.
  void QueueTap(Vec2 position, int pointerId = 0);
  // A tap at the centre of the object's rectangle; false (nothing queued) when it is not active.
  bool Tap(const GameObject* target);

  // The input phase: applies every queued event in order.
  void Process();

  // Graphics under the point that take pointers, topmost first.
  std::vector<Graphic*> RaycastAll(Vec2 position) const;
  // The object of the topmost one, or null.
  GameObject* Raycast(Vec2 position) const;

  GameObject* currentSelected() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* object);

  // Pointer 0 is the mouse; other ids are touches, whose hovering ends when they lift.
  static constexpr int kMousePointer = 0;
  bool IsPointerPressed(int pointerId = kMousePointer) const;
  bool IsAnyPointerPressed() const;
  float dragThreshold = 10;  // canvas units

 private:
  enum class Kind { Down, Up, Move, Scroll, KeyDown, KeyUp, Text };
  struct Queued {
    Kind kind = Kind::Move;
    Vec2 position;
    Vec2 delta;
    int pointer = 0;
    Key key = Key::Unknown;
    std::string text;
  };
  struct Pointer {
    Vec2 position;
    bool known = false;  // position has been set once
    bool pressed = false;
    bool dragging = false;
    Vec2 pressPosition;
    std::vector<WeakRef<GameObject>> hovered;    // the hit object and its ancestors
    std::vector<WeakRef<Component>> entered;     // behaviours that got an enter
    std::vector<WeakRef<Component>> pressed_by;  // behaviours that got the down
    WeakRef<GameObject> press_object;
    WeakRef<GameObject> click_object;
    WeakRef<GameObject> drag_object;
  };

  void Push(Kind kind, Vec2 position, int pointer, Key key = Key::Unknown, std::string text = {},
            Vec2 delta = {});
  Engine* engine() const;
  PointerEventData DataFor(const Pointer& p, int id, GameObject* hit) const;
  WeakRef<GameObject> MoveTo(Pointer& p, int id, Vec2 position);
  void UpdateHover(Pointer& p, const PointerEventData& data);
  void HandleDown(const Queued& e);
  void HandleUp(const Queued& e);
  void HandleMove(const Queued& e);
  void HandleScroll(const Queued& e);
  void HandleKey(const Queued& e);
  void HandleText(const Queued& e);
  void EndPress(Pointer& p, const PointerEventData& data);

  Engine* engine_ = nullptr;
  EventSystem* previous_ = nullptr;
  std::vector<Queued> queue_;
  std::map<int, Pointer> pointers_;
  WeakRef<GameObject> selected_;
  bool selecting_ = false;
};

}  // namespace engine
