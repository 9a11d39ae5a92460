#pragma once
// Static events with subscription handles. A Subscription unsubscribes when it is destroyed,
// so an owner that keeps its handle as a member can never leak a callback past its life.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <class Signature>
class Event;

template <class... Args>
class Event<void(Args...)> {
 public:
  using Handler = std::function<void(Args...)>;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const uint64_t id = ++state_->next_id;
    state_->slots.push_back(std::make_unique<Slot>(Slot{id, std::move(handler), true}));
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto state = weak.lock()) state->Remove(id);
    });
  }

  // An invocation calls the handlers subscribed when it began: handlers added during it run from
  // the next invocation on (an invocation made from inside a handler is a next one); handlers
  // removed during it are skipped from then on. Handlers may subscribe and unsubscribe freely
  // while they run.
  void Invoke(Args... args) const {
    auto state = state_;  // keeps the slots alive if the event's owner goes away mid-call
    // Leaves the invocation on every path, a handler's exception too, so that removed
    // handlers are still freed afterwards.
    struct Depth {
      State& s;
      explicit Depth(State& state) : s(state) { ++s.depth; }
      ~Depth() {
        if (--s.depth == 0) s.Compact();
      }
    } depth(*state);
    const size_t count = state->slots.size();
    for (size_t i = 0; i < count && i < state->slots.size(); ++i) {
      const Slot& slot = *state->slots[i];
      if (slot.alive) slot.handler(args...);
    }
  }

  size_t SubscriberCount() const {
    size_t n = 0;
    for (auto& s : state_->slots) n += s->alive ? 1 : 0;
    return n;
  }

 private:
  struct Slot {
    uint64_t id;
    Handler handler;
    bool alive = true;
  };
  struct State {
    // Each slot has its own allocation: a handler that subscribes may grow the list, and the
    // running handler (often stored inside its std::function) must not move with it.
    std::vector<std::unique_ptr<Slot>> slots;
    uint64_t next_id = 0;
    int depth = 0;
    // A handler may remove itself while it runs: its function is only freed once no
    // invocation is in progress.
    void Remove(uint64_t id) {
      for (auto& s : slots)
        if (s->id == id) s->alive = false;
      if (depth == 0) Compact();
    }
    void Compact() {
      std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return !s->alive; });
    }
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
