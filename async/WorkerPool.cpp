#include "async/WorkerPool.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <iostream>
#include <memory>

namespace async {
namespace {

// A thread made here waits on its maker's core until the maker blocks or the balancer moves it,
// which may take milliseconds while the maker works on: it is put on another core of `cpus` at
// once, before it runs, and lets itself run on any of them when it starts (StartAnywhere).
void PlaceAway(std::thread& thread, const cpu_set_t& cpus) {
  const int here = sched_getcpu();
  if (here < 0 || !CPU_ISSET(here, &cpus) || CPU_COUNT(&cpus) < 2) return;
  cpu_set_t others = cpus;
  CPU_CLR(here, &others);
  pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
}

void StartAnywhere(const cpu_set_t& cpus) { sched_setaffinity(0, sizeof cpus, &cpus); }

// The cores this process may run on: one call, where the library's count reads a file first.
unsigned Cores() {
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return static_cast<unsigned>(CPU_COUNT(&cpus));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

WorkerPool::WorkerPool(size_t threads) : most_(std::max<size_t>(1, threads)) {
  threads_.reserve(most_);  // so that listing a thread made cannot fail
}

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
      if (threads_.empty() && making_ == 0) return;
      if (!threads_.empty()) {
        worker = std::move(threads_.back());
        threads_.pop_back();
      }
    }
    if (worker.joinable()) {
      worker.join();
    } else {
      std::this_thread::yield();  // a thread being made is listed in a moment
    }
  }
}

void WorkerPool::Start(size_t threads) {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (threads_.size() + making_ >= std::min(threads, most_)) return;
      ++starting_;
      ++making_;
    }
    MakeWorker();
  }
}

void WorkerPool::Post(std::function<void()> action) { Queue(std::move(action), false); }

void WorkerPool::PostFirst(std::function<void()> action) { Queue(std::move(action), true); }

void WorkerPool::Queue(std::function<void()> action, bool first) {
  bool make;
  {
    std::lock_guard lock(mutex_);
    if (first) {
      queue_.push_front(std::move(action));
    } else {
      queue_.push_back(std::move(action));
    }
    make = NeedsWorker();
  }
  cv_.notify_one();
  if (make) MakeWorker();
}

bool WorkerPool::NeedsWorker() {
  // A worker that waits on another action is busy, so the other action gets a thread of its own.
  // One thread starts at a time, and makes the next if the work still outnumbers the workers: a
  // burst of posts costs the poster one thread's making, not one for each post.
  if (starting_ != 0 || queue_.size() <= idle_ || threads_.size() + making_ >= most_) return false;
  ++starting_;
  ++making_;
  return true;
}

void WorkerPool::MakeWorker() {
  // Made outside the lock, which the posters and the workers would otherwise wait on meanwhile.
  cpu_set_t cpus;
  const bool placing = sched_getaffinity(0, sizeof cpus, &cpus) == 0;
  std::shared_ptr<std::atomic<bool>> placed;
  std::thread worker;
  try {
    placed = std::make_shared<std::atomic<bool>>(false);
    worker = std::thread([this, placing, cpus, placed] {
      if (placing) {
        placed->wait(false);
        StartAnywhere(cpus);
      }
      Run();
    });
  } catch (...) {
    std::lock_guard lock(mutex_);
    --starting_;
    --making_;
    throw;
  }
  if (placing) {
    PlaceAway(worker, cpus);
    placed->store(true);
    placed->notify_one();
  }
  std::lock_guard lock(mutex_);
  threads_.push_back(std::move(worker));
  --making_;
}

void WorkerPool::Run() {
  bool starting = true;
  for (;;) {
    std::function<void()> action;
    bool make;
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
      make = NeedsWorker();
    }
    if (make) MakeWorker();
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
  static WorkerPool pool(std::max(16u, Cores() * 2));
  return pool;
}

WorkerPool& WorkerPool::Loading() {
  static WorkerPool pool(std::clamp(Cores(), 4u, 8u));
  return pool;
}

}  // namespace async
