#pragma once
// Base of everything that lives in a scene. Each object carries a life token so that
// references held elsewhere (routines, callbacks, UI) can tell when it has been destroyed.
#include <memory>

namespace engine {

class Object {
 public:
  Object() : life_(std::make_shared<bool>(true)) {}
  virtual ~Object() { *life_ = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<bool>& life() const { return life_; }

 private:
  std::shared_ptr<bool> life_;
};

// A non-owning reference that turns null once its object is destroyed.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* object) : object_(object) {  // NOLINT: implicit on purpose, like a pointer
    if (object) life_ = object->life();
  }
  T* get() const {
    auto life = life_.lock();
    return life && *life ? object_ : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = WeakRef(); }

 private:
  T* object_ = nullptr;
  std::weak_ptr<bool> life_;
};

}  // namespace engine
