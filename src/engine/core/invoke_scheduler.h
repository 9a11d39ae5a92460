#pragma once
// Delayed calls by name, owned by a behaviour: Invoke("EndTurn", 2, fn), CancelInvoke("EndTurn").
// They keep running while the owner is disabled and are cancelled when it is destroyed.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class InvokeScheduler {
 public:
  // repeat_every <= 0: call once.
  void Add(const void* owner, std::string name, double due, double repeat_every,
           std::function<void()> call);
  void Cancel(const void* owner, const std::string& name);
  void CancelOwner(const void* owner);
  bool IsPending(const void* owner, const std::string& name) const;
  bool IsPending(const void* owner) const;

  // Calls every delayed call that is due, earliest first; calls added meanwhile wait a frame.
  void RunDue(double now);
  std::optional<double> TimeToNext(double now) const;
  size_t size() const;

 private:
  struct Entry {
    const void* owner;
    std::string name;
    double due;
    double repeat_every;
    std::function<void()> call;
    unsigned long long order;
    bool cancelled = false;
  };
  std::vector<Entry> entries_;
  unsigned long long next_order_ = 0;
};

}  // namespace engine
