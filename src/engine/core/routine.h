#pragma once
// Timed steps written as C++20 coroutines, owned by a behaviour:
//
//   Routine Deal() {
//     for (int i = 0; i < 12; ++i) { DealOne(i); co_await Wait(0.1f); }
//     co_await EndOfFrame();
//     co_await Wait(1);
//   }
//   StartRoutine(Deal());
//
// A routine may co_await another Routine; the inner one runs to its end first. An exception the
// inner one lets out is thrown from that co_await in the outer one; one that leaves the outermost
// routine stops it and comes out of the scheduler (StartRoutine or the frame). The scheduler
// resumes routines in the frame's "routines due" phase (end-of-frame waits at the very end).
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until };

// Shared by all coroutines of one routine chain: where to resume and what it waits for.
struct RoutineState {
  std::coroutine_handle<> resume_point;
  WaitKind kind = WaitKind::None;
  double due = 0;        // Seconds: game time at which to resume
  long long frame = 0;   // NextFrame / EndOfFrame: the frame in which the wait began
  std::function<bool()> until;
  bool done = false;
  std::exception_ptr error;  // what the outermost routine let out, for the scheduler to rethrow
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    std::exception_ptr error;              // what this one let out, until its awaiter takes it

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.state) p.state->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // A nested routine keeps its exception for the awaiting one, which is resumed next and
    // rethrows it from its co_await; only the outermost hands it to the scheduler.
    void unhandled_exception() {
      if (continuation)
        error = std::current_exception();
      else if (state)
        state->error = std::current_exception();
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, nullptr); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it inside the awaiting one and continues when it ends.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      child.promise().state = parent.promise().state;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  Awaiter operator co_await() & noexcept { return {handle_}; }
  Awaiter operator co_await() && noexcept { return {handle_}; }

 private:
  Handle handle_;
};

namespace detail {
// Set by the engine's scheduler before it resumes routines: what "now" is.
struct RoutineClock {
  double time = 0;
  long long frame = 0;
};
RoutineClock& CurrentRoutineClock();

struct WaitAwaiter {
  WaitKind kind;
  float seconds = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    s->resume_point = h;
    s->kind = kind;
    const auto& clock = CurrentRoutineClock();
    s->due = clock.time + seconds;
    s->frame = clock.frame;
    s->until = std::move(until);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume after this many seconds of game time (at the earliest in the next frame).
inline detail::WaitAwaiter Wait(float seconds) { return {WaitKind::Seconds, seconds, {}}; }
// Resume in the next frame's routine phase.
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Resume at the end of the current frame, after rendering.
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// Resume in the first routine phase, from the next frame on, in which the predicate holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
  return {WaitKind::Until, 0, std::move(pred)};
}

}  // namespace engine
