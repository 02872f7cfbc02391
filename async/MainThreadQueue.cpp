/*
 * Collects actions from many threads and runs them in posting order on whichever thread calls
 * Drain. One mutex guards the queue, the error handler and the bound thread id. It is not held
 * while actions run, so an action may post again or replace the handler.
 */
#include "async/MainThreadQueue.h"

#include <exception>
#include <iostream>

namespace async {

void MainThreadQueue::Post(std::function<void()> action) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
  }
  posted_.notify_all();
}

size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  std::function<void(const std::string&)> onError;
  {
    std::lock_guard lock(mutex_);
    // Most frames find nothing: they make no copies.
    if (queue_.empty()) return 0;
    // With three actions queued, one of which posts a fourth, this drain returns 3 and leaves one
    // pending.
    batch.swap(queue_);
    onError = onError_;
  }
  auto report = [&](const std::string& message) {
    if (onError) {
      onError(message);
    } else {
      std::cerr << message << "\n";
    }
  };
  for (auto& action : batch) {
    try {
      action();
    } catch (const std::exception& e) {
      report(std::string("main-thread action failed: ") + e.what());
    } catch (...) {
      report("main-thread action failed");
    }
  }
  return batch.size();
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

bool MainThreadQueue::WaitForAction(std::chrono::microseconds most) {
  std::unique_lock lock(mutex_);
  // An action posted before the wait began satisfies the predicate at once; nothing is taken from
  // the queue.
  return posted_.wait_for(lock, most, [this] { return !queue_.empty(); });
}

void MainThreadQueue::SetErrorHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(mutex_);
  onError_ = std::move(handler);
}

void MainThreadQueue::BindToCurrentThread() {
  std::lock_guard lock(mutex_);
  mainThread_ = std::this_thread::get_id();
}

bool MainThreadQueue::IsMainThread() const {
  std::lock_guard lock(mutex_);
  // Before any bind, mainThread_ holds the default id, which matches no running thread, so the
  // answer is false everywhere.
  return mainThread_ == std::this_thread::get_id();
}

MainThreadQueue& MainThreadQueue::Instance() {
  // Never destroyed: workers still finishing at exit may post to it after main has returned,
  // and what they post then is simply never run.
  static MainThreadQueue* const queue = new MainThreadQueue;
  return *queue;
}

}  // namespace async
