#pragma once
// A list of callbacks with RAII handles: a Subscription removes its callback when destroyed or
// reset, so a label that keeps its handle as a member cannot be called after it is gone.
// The service keeps its own tiny list rather than the engine's Event so that it builds and is
// fuzzed without the engine, like the other services.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace l10n {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      cancel_ = std::exchange(other.cancel_, nullptr);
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

template <class... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  [[nodiscard]] Subscription Add(Callback callback) {
    const std::uint64_t id = ++slots_->next_id;
    slots_->entries.push_back({id, std::move(callback)});
    std::weak_ptr<Slots> weak = slots_;
    return Subscription([weak, id] {
      if (auto slots = weak.lock()) slots->Remove(id);
    });
  }

  // Callbacks added while this runs are first called next time; removed ones are skipped.
  void Notify(const Args&... args) const {
    auto slots = slots_;
    ++slots->depth;
    const std::size_t count = slots->entries.size();
    for (std::size_t i = 0; i < count && i < slots->entries.size(); ++i) {
      if (slots->entries[i].callback) slots->entries[i].callback(args...);
    }
    if (--slots->depth == 0) slots->Compact();
  }

  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& e : slots_->entries) n += e.callback ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    std::uint64_t id;
    Callback callback;
  };
  struct Slots {
    std::vector<Entry> entries;
    std::uint64_t next_id = 0;
    int depth = 0;
    void Remove(std::uint64_t id) {
      for (auto& e : entries)
        if (e.id == id) e.callback = nullptr;
      if (depth == 0) Compact();
    }
    void Compact() {
      std::erase_if(entries, [](const Entry& e) { return !e.callback; });
    }
  };
  std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace l10n
