#include "async/WorkerPool.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace async {

WorkerPool::WorkerPool(size_t threads) {
  threads = std::max<size_t>(1, threads);
  for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::Post(std::function<void()> action) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
  }
  cv_.notify_one();
}

void WorkerPool::Run() {
  for (;;) {
    std::function<void()> action;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;
      action = std::move(queue_.front());
      queue_.pop_front();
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

}  // namespace async
