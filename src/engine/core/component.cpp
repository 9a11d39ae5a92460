/*
 * Moves a behaviour through its lifecycle with a few flags: awoken_ and destroyed_ are set once,
 * while live_ pairs OnEnable with OnDisable across both the enabled switch and activation in the
 * hierarchy. Routines, delayed calls and tweens are held by the engine's managers with the
 * behaviour as their owner or target, so Teardown can drop them together.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace engine {

RectTransform& Component::transform() const {
  return game_object_->transform();
}

Engine& Behaviour::engine() const {
  return Engine::Get();
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && game_object_ && game_object_->activeInHierarchy() &&
         !game_object_->pendingDestroy();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled)
    if (Engine* e = Engine::Current()) e->NoteMayStart();
  // Before Awake only the flag is stored; Activate reads it later and calls OnEnable then.
  if (!awoken_ || destroyed_ || !game_object_->activeInHierarchy()) return;
  if (enabled && !live_) {
    // Set before the hook, so a SetEnabled(false) made inside OnEnable still gets its OnDisable.
    live_ = true;
    OnEnable();
  } else if (!enabled && live_) {
    live_ = false;
    OnDisable();
    engine().routines().StopOwner(this);
  }
}

void Behaviour::Activate() {
  if (destroyed_) return;
  if (!awoken_) {
    awoken_ = true;
    Awake();
  }
  // Awake may have deactivated or destroyed the object, or disabled this behaviour.
  if (enabled_ && !live_ && game_object_->activeInHierarchy() && !game_object_->pendingDestroy()) {
    live_ = true;
    OnEnable();
  }
}

void Behaviour::Deactivate() {
  if (live_) {
    live_ = false;
    OnDisable();
  }
  engine().routines().StopOwner(this);
}

void Behaviour::Update() {
  // Remove only nulls the slot, so this can run while RunBehaviours walks the same list.
  if (Engine* e = Engine::Current()) e->updating_.Remove(this);
}

void Behaviour::LateUpdate() {
  if (Engine* e = Engine::Current()) e->late_updating_.Remove(this);
}

void Behaviour::RunStart() {
  started_ = true;
  Start();
}

void Behaviour::Teardown() {
  if (destroyed_) return;
  Deactivate();
  // Set before OnDestroy, so the hook can no longer start routines or delayed calls, and a nested
  // Teardown returns at once.
  destroyed_ = true;
  if (awoken_) OnDestroy();
  Engine& e = engine();
  e.routines().StopOwner(this);
  e.invokes().CancelOwner(this);
  // Comes after OnDestroy, so tweens the hook aimed at this behaviour are killed too.
  e.tweens().KillTarget(this);
  e.Unregister(this);
}

RoutineId Behaviour::StartRoutine(Routine routine) {
  if (!isActiveAndEnabled()) return 0;
  Engine& e = engine();
  return e.routines().Start(this, std::move(routine), e.time(), e.frameCount());
}

void Behaviour::StopRoutine(RoutineId id) {
  engine().routines().Stop(id);
}
void Behaviour::StopAllRoutines() {
  engine().routines().StopOwner(this);
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> call) {
  if (destroyed_) return;
  // The due time is absolute engine time; the 0 stands where InvokeRepeating passes its interval.
  engine().invokes().Add(this, std::move(name), engine().time() + delay, 0, std::move(call));
}

void Behaviour::InvokeRepeating(std::string name, float delay, float every,
                                std::function<void()> call) {
  if (destroyed_) return;
  engine().invokes().Add(this, std::move(name), engine().time() + delay, every, std::move(call));
}

void Behaviour::CancelInvoke(const std::string& name) {
  engine().invokes().Cancel(this, name);
}
void Behaviour::CancelInvoke() {
  engine().invokes().CancelOwner(this);
}
bool Behaviour::IsInvoking(const std::string& name) const {
  return engine().invokes().IsPending(this, name);
}
bool Behaviour::IsInvoking() const {
  return engine().invokes().IsPending(this);
}

}  // namespace engine
