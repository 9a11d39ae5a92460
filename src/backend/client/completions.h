#pragma once
// What the worker thread hands to the thread that calls Client::Service(): the finished
// responses, each with the number of the request it answers. Handlers stay on the main thread;
// only these plain values cross.
#include <cstdint>
#include <deque>
#include <mutex>

#include "backend/client/request.h"

namespace backend {

struct Completion {
  std::uint64_t id = 0;
  Response response;
};

class Completions {
 public:
  void Push(Completion completion) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(completion));
  }
  void TakeAll(std::deque<Completion>& out) {
    std::lock_guard lock(mutex_);
    out.swap(items_);
  }

 private:
  std::mutex mutex_;
  std::deque<Completion> items_;
};

}  // namespace backend
