#pragma once
// Components attach to a GameObject. Behaviours add the lifecycle, in this order:
// Awake (once, the first time the object is active), OnEnable, Start (before the first Update),
// Update, LateUpdate, OnDisable, OnDestroy. Deactivating an object disables its behaviours and
// stops their routines; destroying it also cancels their delayed calls and the tweens aimed at
// them.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

class GameObject;
class RectTransform;
class Engine;

// Kinds the engine's per-frame loops look for. A bit test there instead of a dynamic_cast per
// component per frame; each class sets its bit once, in its constructor.
enum ComponentKind : unsigned {
  kBehaviourKind = 1u << 0,
  kGraphicKind = 1u << 1,
  kMaskKind = 1u << 2,
  kCanvasGroupKind = 1u << 3,
};

class Component : public Object {
 public:
  GameObject* gameObject() const { return game_object_; }
  bool Is(ComponentKind kind) const { return (kinds_ & kind) != 0; }
  unsigned kinds() const { return kinds_; }
  RectTransform& transform() const;
  template <class T>
  T* GetComponent() const;

 protected:
  void AddKind(ComponentKind kind) { kinds_ |= kind; }
  GameObject* game_object_ = nullptr;

 private:
  friend class GameObject;
  unsigned kinds_ = 0;
};

class Behaviour : public Component {
 public:
  Behaviour() { AddKind(kBehaviourKind); }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Timed steps. A routine cannot start on an inactive or disabled behaviour (it returns 0).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Delayed calls by name.
  void Invoke(std::string name, float delay, std::function<void()> call);
  void InvokeRepeating(std::string name, float delay, float every, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  Engine& engine() const;

  // The app went to the background (true) or came back (false); see Engine::SetApplicationPaused.
  virtual void OnApplicationPause(bool paused) { (void)paused; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions do nothing and take the behaviour off the engine's per-frame list, so a
  // behaviour that has no Update (or LateUpdate) of its own costs nothing per frame. An
  // override must therefore not call them.
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class BehaviourList;
  void Activate();    // the object became active in the hierarchy
  void Deactivate();  // it stopped being so
  void RunStart();
  void Teardown();

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable called without a matching OnDisable
  bool destroyed_ = false;
  size_t list_slots_[4] = {};
  unsigned long long serial_ =
      0;  // registration order  // the slot on each of the engine's behaviour lists
};

}  // namespace engine
