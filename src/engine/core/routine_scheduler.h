#pragma once
// Runs routines for their owners. Stopping a routine destroys its coroutine frames (and with them
// the locals of every nested routine); stopping the routine that is running right now is deferred
// until it next suspends.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

using RoutineId = uint64_t;

class RoutineScheduler {
 public:
  ~RoutineScheduler();

  // Runs the routine until its first suspension; returns 0 if it ended at once.
  RoutineId Start(const void* owner, Routine routine, double now, long long frame);
  void Stop(RoutineId id);
  void StopOwner(const void* owner);
  bool IsRunning(RoutineId id) const;
  size_t CountOwnedBy(const void* owner) const;

  // The frame's routine phase: resumes every routine whose wait is over.
  void ResumeDue(double now, long long frame);
  // The frame's last phase: resumes routines waiting for the end of this frame.
  void ResumeEndOfFrame(double now, long long frame);

  // Seconds until the earliest timed wait ends, if any routine waits on time.
  std::optional<double> TimeToNextWait(double now) const;
  bool HasFrameWaiters() const;  // any routine waiting for a frame or a predicate
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    RoutineId id;
    const void* owner;
    Routine::Handle root;
    RoutineState state;
    bool cancelled = false;
  };
  void Resume(Entry& e, double now, long long frame);
  void Reap();
  template <class Pred>
  void ResumeWhere(double now, long long frame, Pred due);

  std::vector<std::unique_ptr<Entry>> entries_;
  RoutineId next_id_ = 0;
  Entry* running_ = nullptr;
  int depth_ = 0;
};

}  // namespace engine
