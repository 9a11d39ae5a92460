/*
 * Holds delayed calls in one unsorted list and runs those whose time has come. Cancelling only
 * sets a flag, which the queries skip, and flagged entries leave the list at the end of RunDue.
 * RunDue notes the order numbers of the due calls before running any, so a call may add or cancel
 * entries while it works.
 */
#include "engine/core/invoke_scheduler.h"

#include <algorithm>

namespace engine {

void InvokeScheduler::Add(const void* owner, std::string name, double due, double repeat_every,
                          std::function<void()> call) {
  entries_.push_back({owner, std::move(name), due, repeat_every, std::move(call), ++next_order_});
}

void InvokeScheduler::Cancel(const void* owner, const std::string& name) {
  for (auto& e : entries_)
    if (e.owner == owner && e.name == name) e.cancelled = true;
}

void InvokeScheduler::CancelOwner(const void* owner) {
  for (auto& e : entries_)
    if (e.owner == owner) e.cancelled = true;
}

bool InvokeScheduler::IsPending(const void* owner, const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.cancelled && e.owner == owner && e.name == name;
  });
}

bool InvokeScheduler::IsPending(const void* owner) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.cancelled && e.owner == owner; });
}

void InvokeScheduler::RunDue(double now) {
  std::vector<std::pair<double, unsigned long long>> order;
  // The margin absorbs rounding: a call due at 2 already runs at 1.9999999999.
  for (auto& e : entries_)
    if (!e.cancelled && now + 1e-9 >= e.due) order.push_back({e.due, e.order});
  std::sort(order.begin(), order.end());
  for (auto& [when, id] : order) {
    // Look the entry up again: a call may have added or cancelled others.
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [id = id](const Entry& e) { return e.order == id; });
    if (it == entries_.end() || it->cancelled) continue;
    // The call is copied and its entry updated first, because running it may add entries and move
    // the list's storage under `it`. A one-shot call is thus no longer pending while it runs.
    auto call = it->call;
    if (it->repeat_every > 0) {
      it->due += it->repeat_every;
      // One call stands for all the missed turns: due at 1, repeating every 1, with now at 3.5,
      // the next due is 2, already past, so it becomes 4.5.
      if (it->due < now) it->due = now + it->repeat_every;  // never loop to catch up
    } else {
      it->cancelled = true;
    }
    if (call) call();
  }
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

std::optional<double> InvokeScheduler::TimeToNext(double now) const {
  std::optional<double> best;
  for (auto& e : entries_) {
    if (e.cancelled) continue;
    const double left = std::max(0.0, e.due - now);
    if (!best || left < *best) best = left;
  }
  return best;
}

size_t InvokeScheduler::size() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; });
}

}  // namespace engine
