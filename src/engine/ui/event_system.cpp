/*
 * Queued input becomes handler calls here. Process() opens a new Input frame, takes the queue and
 * applies the events one by one; pointer events first go through MoveTo(), which ray-casts and
 * refreshes hovering. The object to serve is then looked for from the hit upwards, and its
 * handlers are called through Deliver(). What a press began is kept in one Pointer per id, so that
 * later moves and the release can finish it. A Pointer holds its objects and components as weak
 * references, because a handler may destroy them.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

// Top of this thread's chain of event systems; each one links to the one before it through
// previous_.
thread_local EventSystem* current_event_system = nullptr;

bool Live(const Component* c) {
  return c->Is(kBehaviourKind) && static_cast<const Behaviour*>(c)->isActiveAndEnabled();
}

// A control that is not interactable takes no new events.
bool Accepts(const Component* c) {
  auto* s = dynamic_cast<const Selectable*>(c);
  return !s || s->IsInteractable();
}

// Takes a snapshot of the live handlers as weak references, so that a handler can add or remove
// components without upsetting the loop that calls it. A null object gives an empty list, which
// lets callers pass on a failed search unchecked.
template <class Handler>
std::vector<WeakRef<Component>> HandlersOn(const GameObject* object) {
  std::vector<WeakRef<Component>> out;
  if (!object) return out;
  for (auto& c : object->components())
    if (Live(c.get()) && dynamic_cast<Handler*>(c.get())) out.emplace_back(c.get());
  return out;
}

// The first object, from `object` upwards, with a live handler of this kind.
template <class Handler>
GameObject* HandlerObject(GameObject* object) {
  // Interactability is not asked here: a button that is not interactable still ends the search, so
  // its events are dropped and do not fall to a parent.
  for (GameObject* o = object; o; o = o->parent())
    if (!HandlersOn<Handler>(o).empty()) return o;
  return nullptr;
}

// Calls `call` on each handler that is still live (and, when `gated`, still accepts events);
// returns those that were called. Handlers may destroy or disable anything meanwhile.
template <class Handler, class Call>
std::vector<WeakRef<Component>> Deliver(const std::vector<WeakRef<Component>>& targets, bool gated,
                                        Call call) {
  std::vector<WeakRef<Component>> reached;
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c || !Live(c) || (gated && !Accepts(c))) continue;
    if (auto* h = dynamic_cast<Handler*>(c)) {
      reached.push_back(ref);
      call(*h);
    }
  }
  return reached;
}

template <class Handler, class Call>
std::vector<WeakRef<Component>> DeliverTo(GameObject* object, Call call) {
  return Deliver<Handler>(HandlersOn<Handler>(object), true, call);
}

template <class Handler>
bool AnyAccepts(const GameObject* object) {
  for (auto& ref : HandlersOn<Handler>(object))
    if (Accepts(ref.get())) return true;
  return false;
}

bool Contains(const std::vector<WeakRef<GameObject>>& list, const GameObject* o) {
  return std::any_of(list.begin(), list.end(), [o](auto& r) { return r.get() == o; });
}

}  // namespace

EventSystem::EventSystem() : previous_(current_event_system) {
  current_event_system = this;
  Input::state().Reset();
}

EventSystem::~EventSystem() {
  if (current_event_system == this) current_event_system = previous_;
  Input::state().Reset();
}

EventSystem* EventSystem::Current() {
  return current_event_system;
}

void EventSystem::Install(Engine& engine) {
  engine_ = &engine;
  engine.SetInputPhase([this] { Process(); });
}

Engine* EventSystem::engine() const {
  return engine_ ? engine_ : Engine::Current();
}

void EventSystem::Push(Kind kind, Vec2 position, int pointer, Key key, std::string text,
                       Vec2 delta) {
  Queued q;
  q.kind = kind;
  q.position = position;
  q.delta = delta;
  q.pointer = pointer;
  q.key = key;
  q.text = std::move(text);
  queue_.push_back(std::move(q));
}

void EventSystem::QueuePointerDown(Vec2 position, int pointerId) {
  Push(Kind::Down, position, pointerId);
}
void EventSystem::QueuePointerUp(Vec2 position, int pointerId) {
  Push(Kind::Up, position, pointerId);
}
void EventSystem::QueuePointerMove(Vec2 position, int pointerId) {
  Push(Kind::Move, position, pointerId);
}
void EventSystem::QueueScroll(Vec2 position, Vec2 delta) {
  Push(Kind::Scroll, position, 0, Key::Unknown, {}, delta);
}
void EventSystem::QueueKeyDown(Key key) {
  Push(Kind::KeyDown, {}, 0, key);
}
void EventSystem::QueueKeyUp(Key key) {
  Push(Kind::KeyUp, {}, 0, key);
}
void EventSystem::QueueText(std::string utf8) {
  Push(Kind::Text, {}, 0, Key::Unknown, std::move(utf8));
}

void EventSystem::QueueTap(Vec2 position, int pointerId) {
  QueuePointerDown(position, pointerId);
  QueuePointerUp(position, pointerId);
}

// The tap goes through the ordinary ray-cast, so another graphic lying over the centre receives it
// instead; true means queued, not delivered.
bool EventSystem::Tap(const GameObject* target) {
  if (!target || !target->activeInHierarchy()) return false;
  QueueTap(target->transform().WorldRect().Center());
  return true;
}

bool EventSystem::IsPointerPressed(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pressed;
}

bool EventSystem::IsAnyPointerPressed() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](auto& p) { return p.second.pressed; });
}

void EventSystem::Process() {
  EventSystem* previous = current_event_system;
  current_event_system = this;  // handlers reach the system that called them
  // Last frame's downs and ups go before the new events are applied, otherwise they would be
  // reported twice.
  Input::state().BeginFrame();
  // The loop runs over its own list, since handlers may queue more events and would otherwise grow
  // the vector being iterated.
  auto events = std::move(queue_);
  queue_.clear();
  for (const Queued& e : events) {
    switch (e.kind) {
      case Kind::Down:
        HandleDown(e);
        break;
      case Kind::Up:
        HandleUp(e);
        break;
      case Kind::Move:
        HandleMove(e);
        break;
      case Kind::Scroll:
        HandleScroll(e);
        break;
      case Kind::KeyDown:
        HandleKey(e);
        break;
      case Kind::KeyUp:
        Input::state().ReleaseKey(e.key);
        break;
      case Kind::Text:
        HandleText(e);
        break;
    }
  }
  // The interface may have moved under a resting mouse: hovering follows what is there now.
  if (auto mouse = pointers_.find(kMousePointer); mouse != pointers_.end() && mouse->second.known) {
    Pointer& p = mouse->second;
    // Unlike MoveTo(), this leaves Input's pointer position alone, which a touch may have set
    // since the mouse last moved.
    UpdateHover(p, DataFor(p, kMousePointer, Raycast(p.position)));
  }
  current_event_system = previous;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 position) const {
  std::vector<Graphic*> hits;
  Engine* e = engine();
  if (!e) return hits;
  ForEachGraphicInDrawOrder(*e, [&](Graphic& g, const std::optional<Rect>& clip) {
    if (!g.raycastTarget || (clip && !clip->Contains(position))) return;
    if (g.ContainsPoint(position) && GroupsBlockRaycasts(*g.gameObject())) hits.push_back(&g);
  });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

// Applies the same tests as RaycastAll(); change both together, or the object returned here may no
// longer be that of its first entry.
GameObject* EventSystem::Raycast(Vec2 position) const {
  Engine* e = engine();
  if (!e) return nullptr;
  Graphic* top = FindTopmostGraphic(*e, [&](Graphic& g, const std::optional<Rect>& clip) {
    if (!g.raycastTarget || (clip && !clip->Contains(position))) return false;
    return g.ContainsPoint(position) && GroupsBlockRaycasts(*g.gameObject());
  });
  return top ? top->gameObject() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  // Calls made from OnSelect or OnDeselect are ignored while a change is under way, which keeps
  // the two from recursing. A destroyed selection reads as null, so clearing it does nothing.
  if (selecting_ || object == selected_.get()) return;
  selecting_ = true;
  // The old selection hears of its loss even when disabled: it has to end what it began.
  if (GameObject* old = selected_.get()) {
    // Collected without the Live() test that HandlersOn() makes, and weakly, because one
    // OnDeselect may destroy the other handlers.
    std::vector<WeakRef<Component>> handlers;
    for (auto& c : old->components())
      if (dynamic_cast<ISelectHandler*>(c.get())) handlers.emplace_back(c.get());
    for (auto& ref : handlers)
      if (auto* h = dynamic_cast<ISelectHandler*>(ref.get())) h->OnDeselect();
  }
  // Set between the two rounds: OnDeselect still sees the old object as selected, OnSelect already
  // sees the new one.
  selected_ = object;
  if (object)
    Deliver<ISelectHandler>(HandlersOn<ISelectHandler>(object), true,
                            [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

PointerEventData EventSystem::DataFor(const Pointer& p, int id, GameObject* hit) const {
  PointerEventData data;
  data.pointerId = id;
  data.position = p.position;
  data.pressPosition = p.pressPosition;
  data.hit = hit;
  data.pointerPress = p.press_object.get();
  data.dragging = p.dragging;
  return data;
}

// Moves the pointer, updates hovering and returns the object now under it (weakly: the enter
// and exit handlers may already have destroyed it).
WeakRef<GameObject> EventSystem::MoveTo(Pointer& p, int id, Vec2 position) {
  const Vec2 delta = p.known ? position - p.position : Vec2{};
  p.position = position;
  p.known = true;
  Input::state().MovePointer(position);
  GameObject* hit = Raycast(position);
  PointerEventData data = DataFor(p, id, hit);
  data.delta = delta;
  UpdateHover(p, data);
  return hit;
}

// Compares the chain from the hit up to its root with the previous one, sending exits first, then
// enters. When the pointer moves between two buttons on one panel, the first gets an exit and the
// second an enter, while the panel is in both chains and hears nothing.
void EventSystem::UpdateHover(Pointer& p, const PointerEventData& data) {
  std::vector<WeakRef<GameObject>> now;
  for (GameObject* o = data.hit; o; o = o->parent()) now.emplace_back(o);

  auto still_inside = [&now](const WeakRef<Component>& ref) {
    Component* c = ref.get();
    return c && Contains(now, c->gameObject());
  };
  std::vector<WeakRef<Component>> leaving, staying;
  for (auto& ref : p.entered) (still_inside(ref) ? staying : leaving).push_back(ref);
  p.entered = std::move(staying);
  Deliver<IPointerExitHandler>(leaving, false,
                               [&](IPointerExitHandler& h) { h.OnPointerExit(data); });

  for (auto& ref : now) {
    GameObject* o = ref.get();
    // `hovered` lists objects, not handlers: a control that refused its enter is not asked again
    // while the pointer stays on its object.
    if (!o || Contains(p.hovered, o)) continue;
    auto reached = DeliverTo<IPointerEnterHandler>(
        o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    p.entered.insert(p.entered.end(), reached.begin(), reached.end());
  }
  p.hovered = std::move(now);
}

void EventSystem::HandleDown(const Queued& e) {
  Pointer& p = pointers_[e.pointer];
  const WeakRef<GameObject> hit = MoveTo(p, e.pointer, e.position);
  if (p.pressed) return;  // a second down without an up: the first press goes on
  // Touches count as mouse button 0, held while any pointer is down.
  if (!IsAnyPointerPressed()) Input::state().PressButton(0, e.position);
  // Set only after the button test above, which would otherwise count this very press and never
  // report button 0.
  p.pressed = true;
  p.dragging = false;
  p.pressPosition = e.position;

  GameObject* select = HandlerObject<ISelectHandler>(hit.get());
  // When the nearest selectable refuses events the selection is cleared; the search does not go on
  // above it.
  SetSelectedGameObject(AnyAccepts<ISelectHandler>(select) ? select : nullptr);

  GameObject* down = HandlerObject<IPointerDownHandler>(hit.get());
  p.click_object = HandlerObject<IPointerClickHandler>(hit.get());
  p.drag_object = HandlerObject<IDragHandler>(hit.get());
  p.press_object = down ? down : p.click_object.get();
  const PointerEventData data = DataFor(p, e.pointer, hit.get());
  p.pressed_by =
      DeliverTo<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

// Emptying pressed_by makes a second call deliver nothing: once a drag has taken over the press,
// the release sends no further up. The delivery is not gated, so a control that stopped being
// interactable during the press still gets its up.
void EventSystem::EndPress(Pointer& p, const PointerEventData& data) {
  auto receivers = std::move(p.pressed_by);
  p.pressed_by.clear();
  Deliver<IPointerUpHandler>(receivers, false, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
}

void EventSystem::HandleUp(const Queued& e) {
  Pointer& p = pointers_[e.pointer];
  const WeakRef<GameObject> hit = MoveTo(p, e.pointer, e.position);
  if (!p.pressed) return;
  // Cleared before the next test, so that button 0 is released with the last pressed pointer: of
  // two fingers down, the first to lift leaves it held.
  p.pressed = false;
  if (!IsAnyPointerPressed()) Input::state().ReleaseButton(0, e.position);
  // Taken before the fields are reset below, so that the up, click and end-drag handlers still see
  // the pressed object and whether a drag was on.
  const PointerEventData data = DataFor(p, e.pointer, hit.get());
  EndPress(p, data);
  GameObject* click = p.click_object.get();
  // The search is repeated from the release point, so pressing a button's label and releasing on
  // its icon still clicks the button. A drag handled by the pressed object itself does not cancel
  // the click.
  if (click && HandlerObject<IPointerClickHandler>(hit.get()) == click)
    DeliverTo<IPointerClickHandler>(click,
                                    [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  if (p.dragging)
    Deliver<IEndDragHandler>(HandlersOn<IEndDragHandler>(p.drag_object.get()), false,
                             [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  p.dragging = false;
  p.press_object.reset();
  p.click_object.reset();
  p.drag_object.reset();
  if (e.pointer != kMousePointer) {
    // A lifted finger hovers over nothing.
    PointerEventData gone = DataFor(p, e.pointer, nullptr);
    UpdateHover(p, gone);
    pointers_.erase(e.pointer);
  }
}

void EventSystem::HandleMove(const Queued& e) {
  Pointer& p = pointers_[e.pointer];
  // Worked out before MoveTo(), which overwrites the pointer's position.
  const Vec2 delta = p.known ? e.position - p.position : Vec2{};
  const WeakRef<GameObject> hit = MoveTo(p, e.pointer, e.position);
  GameObject* drag = p.drag_object.get();
  if (!p.pressed || !drag) return;
  PointerEventData data = DataFor(p, e.pointer, hit.get());
  data.delta = delta;
  if (!p.dragging) {
    // Measured from the press point, not from the last move. At the default threshold of 10, an
    // offset of (6, 7) is about 9.2 and waits, while (6, 8) is exactly 10 and starts the drag.
    if ((e.position - p.pressPosition).Length() < dragThreshold) return;
    p.dragging = data.dragging = true;
    if (drag != p.press_object.get()) {
      EndPress(p, data);
      p.click_object.reset();
      // Later events report the drag object as pointerPress; `data`, built earlier, still carries
      // the old one for this move.
      p.press_object = drag;
    }
    DeliverTo<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
  }
  DeliverTo<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandleScroll(const Queued& e) {
  Pointer& p = pointers_[e.pointer];
  const WeakRef<GameObject> hit = MoveTo(p, e.pointer, e.position);
  PointerEventData data = DataFor(p, e.pointer, hit.get());
  data.scrollDelta = e.delta;
  DeliverTo<IScrollHandler>(HandlerObject<IScrollHandler>(hit.get()),
                            [&](IScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::HandleKey(const Queued& e) {
  // Recorded even with nothing selected, and before the handler runs, so that it can already read
  // the key from Input.
  Input::state().PressKey(e.key);
  DeliverTo<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnKeyInput(e.key); });
}

void EventSystem::HandleText(const Queued& e) {
  Input::state().AddText(e.text);
  DeliverTo<ITextInputHandler>(selected_.get(),
                               [&](ITextInputHandler& h) { h.OnTextInput(e.text); });
}

}  // namespace engine
