#pragma once
// A per-thread "current" service pointer. Game code reaches services statically, and a
// simulator runs one game per thread, so each thread points at its own instance.
namespace engine {

template <class T>
class ThreadCurrent {
 public:
  static T* Get() { return current_; }
  static void Set(T* service) { current_ = service; }

 private:
  static inline thread_local T* current_ = nullptr;
};

// Makes `service` current on this thread for the guard's lifetime, then restores the previous one.
template <class T>
class ScopedCurrent {
 public:
  explicit ScopedCurrent(T* service) : previous_(ThreadCurrent<T>::Get()) {
    ThreadCurrent<T>::Set(service);
  }
  ~ScopedCurrent() { ThreadCurrent<T>::Set(previous_); }
  ScopedCurrent(const ScopedCurrent&) = delete;
  ScopedCurrent& operator=(const ScopedCurrent&) = delete;

 private:
  T* previous_;
};

}  // namespace engine
