#pragma once
// Base of the process-wide managers: the first copy to wake becomes `instance()` and survives
// scene loads; any later copy destroys its own object. The instance is per thread because each
// thread runs its own engine (a simulator plays one game per thread).
//
//   class SoundManager : public bluff::SingletonTemplate<SoundManager> { ... };
//
// A subclass that overrides Awake or OnDestroy calls the base version first, and in Awake checks
// `instance() == this` before doing work meant for the surviving copy.
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace bluff {

template <class T>
class SingletonTemplate : public engine::Behaviour {
 public:
  static T* instance() { return instance_; }

 protected:
  void Awake() override {
    if (!instance_) {
      instance_ = static_cast<T*>(this);
      engine().DontDestroyOnLoad(gameObject());
    } else if (instance_ != this) {
      engine::GameObject::Destroy(gameObject());
    }
  }
  void OnDestroy() override {
    if (instance_ == this) instance_ = nullptr;
  }

 private:
  static inline thread_local T* instance_ = nullptr;
};

}  // namespace bluff
