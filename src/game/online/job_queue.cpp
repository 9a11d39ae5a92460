#include "game/online/job_queue.h"

#include <spdlog/spdlog.h>

namespace bluff::online {

JobQueue::JobQueue() : mSelf(std::make_shared<JobQueue*>(this)) {}

JobQueue::~JobQueue() {
  *mSelf = nullptr;
}

void JobQueue::Push(QueuedJob job) {
  mJobs.push_back(std::move(job));
  if (mJobs.size() == 1) Play();
}

void JobQueue::Replace() {
  if (!mJobs.empty()) mCounts.dropped += static_cast<long long>(mJobs.size());
  mJobs.clear();
  ++mGeneration;
  mAdvanceAgain = false;
}

void JobQueue::Play() {
  if (mStarting) {
    // A completion inside a runner: the loop below starts the next job once the runner returns.
    mAdvanceAgain = true;
    return;
  }
  do {
    mAdvanceAgain = false;
    if (mJobs.empty()) {
      if (mIdle) mIdle();
      return;
    }
    const std::uint64_t generation = ++mGeneration;
    auto fired = std::make_shared<bool>(false);
    std::weak_ptr<JobQueue*> self = mSelf;
    Completion done = [self, generation, fired] {
      if (*fired) {
        spdlog::error("job queue: a job completed twice");
        if (auto queue = self.lock(); queue && *queue) ++(*queue)->mCounts.repeatedCompletions;
        return;
      }
      *fired = true;
      auto queue = self.lock();
      if (!queue || !*queue) return;
      (*queue)->Complete(generation);
    };
    ++mCounts.started;
    const QueuedJob job = mJobs.front();  // the handler may replace the queue under it
    mStarting = true;
    if (mRunner)
      mRunner(job, std::move(done));
    else
      done();
    mStarting = false;
  } while (mAdvanceAgain);
}

void JobQueue::Complete(std::uint64_t generation) {
  if (generation != mGeneration) {
    ++mCounts.staleCompletions;  // its queue was replaced while it ran
    return;
  }
  ++mCounts.completed;
  ++mGeneration;  // this job's completion is spent
  if (!mJobs.empty()) mJobs.pop_front();
  Play();
}

}  // namespace bluff::online
