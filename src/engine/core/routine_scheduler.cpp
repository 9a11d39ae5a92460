/*
 * Drives each coroutine chain until it ends, is cancelled or lets an exception out. Start takes
 * over the handle and runs the first step; ResumeDue and ResumeEndOfFrame later pick the entries
 * whose recorded wait is over, and every step goes through Resume. Ending or stopping only marks
 * an entry cancelled, and Reap destroys it once depth_ is back to 0, since a running step may
 * itself start or stop routines.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

namespace engine {

namespace detail {
RoutineClock& CurrentRoutineClock() {
  thread_local RoutineClock clock;
  return clock;
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e->root) e->root.destroy();
}

RoutineId RoutineScheduler::Start(const void* owner, Routine routine, double now, long long frame) {
  if (!routine) return 0;
  auto entry = std::make_unique<Entry>();
  entry->id = ++next_id_;
  entry->owner = owner;
  entry->root = routine.release();
  // Must be set before the first resume, because waits write through this pointer. The entry lives
  // on the heap, so the pointer stays valid when entries_ grows.
  entry->root.promise().state = &entry->state;
  entry->state.resume_point = entry->root;
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  // Copied now because Reap frees the entry if its first step ended or cancelled it.
  const RoutineId id = e.id;
  Resume(e, now, frame);
  Reap();
  return IsRunning(id) ? id : 0;
}

void RoutineScheduler::Resume(Entry& e, double now, long long frame) {
  auto& clock = detail::CurrentRoutineClock();
  // Steps can nest when a routine starts another, so the outer step's clock is put back
  // afterwards.
  const auto saved_clock = clock;
  clock = {now, frame};
  Entry* saved_running = running_;
  running_ = &e;
  ++depth_;
  e.state.kind = WaitKind::None;
  // Continues the coroutine that last waited, which may be nested deep below root; it records its
  // next wait in the state before control returns here.
  e.state.resume_point.resume();
  --depth_;
  running_ = saved_running;
  clock = saved_clock;
  if (e.state.error) {
    // Moved out first, because Reap may free the entry that holds it.
    auto error = std::exchange(e.state.error, nullptr);
    e.cancelled = true;
    Reap();
    std::rethrow_exception(error);
  }
  if (e.state.done) e.cancelled = true;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : entries_)
    if (e->id == id) e->cancelled = true;
  Reap();
}

void RoutineScheduler::StopOwner(const void* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) e->cancelled = true;
  Reap();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [id](const auto& e) { return e->id == id && !e->cancelled; });
}

size_t RoutineScheduler::CountOwnedBy(const void* owner) const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [owner](const auto& e) { return e->owner == owner && !e->cancelled; });
}

// Frames are destroyed only when no routine is executing, so a routine that stops itself (or
// deactivates its own object) finishes its current step safely first.
void RoutineScheduler::Reap() {
  if (depth_ > 0) return;
  std::erase_if(entries_, [](std::unique_ptr<Entry>& e) {
    if (!e->cancelled) return false;
    if (e->root) e->root.destroy();
    return true;
  });
}

template <class Pred>
void RoutineScheduler::ResumeWhere(double now, long long frame, Pred due) {
  // Routines started while this phase runs wait for the next one.
  const size_t count = entries_.size();
  // Entry pointers stay valid if a step starts a routine and entries_ reallocates; iterators would
  // not.
  std::vector<Entry*> batch;
  batch.reserve(count);
  for (size_t i = 0; i < count; ++i) batch.push_back(entries_[i].get());
  ++depth_;  // keeps the batch's entries alive while it runs
  try {
    // Cancellation is checked at each turn, since an earlier routine in the batch may have stopped
    // a later one. An exception ends the batch, and the routines not reached keep their waits.
    for (Entry* e : batch)
      if (!e->cancelled && due(*e)) Resume(*e, now, frame);
  } catch (...) {
    --depth_;
    Reap();
    throw;
  }
  --depth_;
  Reap();
}

void RoutineScheduler::ResumeDue(double now, long long frame) {
  ResumeWhere(now, frame, [now, frame](Entry& e) {
    switch (e.state.kind) {
      // The small tolerance absorbs rounding in the time sums. The frame test makes even a wait of
      // 0 seconds last until the next frame.
      case WaitKind::Seconds: return now + 1e-9 >= e.state.due && frame > e.state.frame;
      case WaitKind::NextFrame: return frame > e.state.frame;
      case WaitKind::Until: return frame > e.state.frame && (!e.state.until || e.state.until());
      default: return false;
    }
  });
}

void RoutineScheduler::ResumeEndOfFrame(double now, long long frame) {
  ResumeWhere(now, frame, [](Entry& e) { return e.state.kind == WaitKind::EndOfFrame; });
}

std::optional<double> RoutineScheduler::TimeToNextWait(double now) const {
  std::optional<double> best;
  for (auto& e : entries_) {
    if (e->cancelled || e->state.kind != WaitKind::Seconds) continue;
    // An overdue wait counts as 0 rather than negative; due 5.0 at time 4.25 leaves 0.75.
    const double left = std::max(0.0, e->state.due - now);
    if (!best || left < *best) best = left;
  }
  return best;
}

bool RoutineScheduler::HasFrameWaiters() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const auto& e) {
    return !e->cancelled && (e->state.kind == WaitKind::NextFrame ||
                             e->state.kind == WaitKind::Until ||
                             e->state.kind == WaitKind::EndOfFrame);
  });
}

}  // namespace engine
