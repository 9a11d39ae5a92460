#pragma once
// The one first-in-first-out queue through which every move is played on every client. The job
// at the head runs until its handler invokes the completion it was given; then the next starts.
// Each completion works once: a second call is logged and ignored, and so is a call that comes
// after the queue was replaced (a job of a finished match that completes late). Completions that
// come from inside a handler do not recurse: the next job starts when the running one returns.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace bluff::online {

struct QueuedJob {
  std::string text;
  int senderActor = 0;
  bool senderWasMaster = false;
};

class JobQueue {
 public:
  using Completion = std::function<void()>;
  // Starts a job; it must invoke `done` once when its work is over.
  using Runner = std::function<void(const QueuedJob& job, Completion done)>;
  // Runs when a completion leaves the queue empty (a snapshot request may wait for this).
  using Idle = std::function<void()>;

  JobQueue();
  ~JobQueue();
  JobQueue(const JobQueue&) = delete;
  JobQueue& operator=(const JobQueue&) = delete;

  void SetRunner(Runner runner) { mRunner = std::move(runner); }
  void SetIdle(Idle idle) { mIdle = std::move(idle); }

  // OnRoomCallQueue: appends; starts it when it is the only job.
  void Push(QueuedJob job);
  // A new, empty queue: waiting jobs are dropped, the running one's completion goes nowhere.
  void Replace();

  bool empty() const { return mJobs.empty(); }
  size_t size() const { return mJobs.size(); }
  const std::deque<QueuedJob>& jobs() const { return mJobs; }

  struct Counts {
    long long started = 0, completed = 0, dropped = 0, repeatedCompletions = 0,
              staleCompletions = 0;
  };
  const Counts& counts() const { return mCounts; }

 private:
  void Play();                              // OnPlayRoomCall: starts the head, or reports idle
  void Complete(std::uint64_t generation);  // OnRoomCallComplete

  std::deque<QueuedJob> mJobs;
  Runner mRunner;
  Idle mIdle;
  std::uint64_t mGeneration = 0;
  bool mStarting = false;      // a runner is being called
  bool mAdvanceAgain = false;  // a completion came while it was
  Counts mCounts;
  std::shared_ptr<JobQueue*> mSelf;  // completions outliving the queue find it gone
};

}  // namespace bluff::online
