#include "async/WorkerPool.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace async {

WorkerPool::WorkerPool(size_t threads) : most_(std::max<size_t>(1, threads)) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  // A queued action may still post, and so make a thread, while the others are joined.
  for (;;) {
    std::thread worker;
    {
      std::lock_guard lock(mutex_);
      if (threads_.empty()) return;
      worker = std::move(threads_.back());
      threads_.pop_back();
    }
    worker.join();
  }
}

void WorkerPool::Post(std::function<void()> action) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
    MakeWorkerIfShort();
  }
  cv_.notify_one();
}

void WorkerPool::MakeWorkerIfShort() {
  // A worker that waits on another action is busy, so the other action gets a thread of its own.
  // One thread starts at a time, and makes the next if the work still outnumbers the workers: a
  // burst of posts costs the poster one thread's making, not one for each post.
  if (starting_ == 0 && queue_.size() > idle_ && threads_.size() < most_) {
    ++starting_;
    threads_.emplace_back([this] { Run(); });
  }
}

void WorkerPool::Run() {
  bool starting = true;
  for (;;) {
    std::function<void()> action;
    {
      std::unique_lock lock(mutex_);
      if (starting) {
        starting = false;
        --starting_;
      } else {
        ++idle_;
        cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        --idle_;
      }
      if (queue_.empty()) {
        if (stop_) return;
        continue;
      }
      action = std::move(queue_.front());
      queue_.pop_front();
      MakeWorkerIfShort();
    }
    try {
      action();
    } catch (const std::exception& e) {
      std::cerr << "worker action failed: " << e.what() << "\n";
    } catch (...) {
      std::cerr << "worker action failed\n";
    }
  }
}

WorkerPool& WorkerPool::Default() {
  // Blocking calls made from workers wait on other workers, so keep a generous floor.
  static WorkerPool pool(std::max(16u, std::thread::hardware_concurrency() * 2));
  return pool;
}

WorkerPool& WorkerPool::Loading() {
  static WorkerPool pool(4);
  return pool;
}

}  // namespace async
