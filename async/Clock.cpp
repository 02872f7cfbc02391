#include "async/Clock.h"

#include <atomic>
#include <memory>
#include <vector>

namespace async {

Task<void> Clock::Delay(Duration delay, CancellationToken token) {
  if (token.IsCancellationRequested()) {
    return FromError<void>(std::make_exception_ptr(TaskCanceledError()));
  }
  if (delay <= Duration::zero()) return Completed();
  Promise<void> promise;
  auto task = promise.GetTask();
  // The timer id is known only after scheduling, and the token may fire at any point in between.
  auto timerId = std::make_shared<std::atomic<uint64_t>>(0);
  auto registration =
      std::make_shared<CancellationRegistration>(token.Register([this, timerId, promise] {
        uint64_t id = timerId->load();
        if (id == 0 || Cancel(id)) promise.SetError(TaskCanceledError());
      }));
  // The timer's action keeps the registration alive until the delay is over.
  uint64_t id = Schedule(delay, [promise, registration] { promise.SetValue(); });
  timerId->store(id);
  if (task.IsDone()) Cancel(id);
  return task;
}

Clock& Clock::Real() {
  static RealClock clock;
  return clock;
}

RealClock::RealClock(double scale)
    : scale_(scale), start_(std::chrono::steady_clock::now()), thread_([this] { Run(); }) {}

RealClock::~RealClock() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

Clock::Duration RealClock::Now() const {
  auto real = std::chrono::steady_clock::now() - start_;
  return std::chrono::duration_cast<Duration>(real * scale_);
}

uint64_t RealClock::Schedule(Duration delay, std::function<void()> action) {
  std::lock_guard lock(mutex_);
  uint64_t id = next_++;
  Duration due = Now() + delay;
  timers_.emplace(Key{due, id}, std::move(action));
  dueById_[id] = due;
  if (due < wakeAt_) cv_.notify_all();
  return id;
}

bool RealClock::Cancel(uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = dueById_.find(id);
  if (it == dueById_.end()) return false;
  timers_.erase(Key{it->second, id});
  dueById_.erase(it);
  return true;
}

void RealClock::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (timers_.empty()) {
      wakeAt_ = Duration::max();
      cv_.wait(lock);
      wakeAt_ = Duration::min();
      continue;
    }
    auto first = timers_.begin();
    Duration now = Now();
    if (first->first.first > now) {
      // A cancelled first timer is not a reason to wake: the loop looks again at its due time.
      wakeAt_ = first->first.first;
      auto wait = std::chrono::duration_cast<Duration>((first->first.first - now) / scale_);
      cv_.wait_for(lock, wait);
      wakeAt_ = Duration::min();
      continue;
    }
    auto action = std::move(first->second);
    dueById_.erase(first->first.second);
    timers_.erase(first);
    lock.unlock();
    action();
    lock.lock();
  }
}

Clock::Duration ManualClock::Now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

uint64_t ManualClock::Schedule(Duration delay, std::function<void()> action) {
  std::lock_guard lock(mutex_);
  uint64_t id = next_++;
  Duration due = now_ + std::max(delay, Duration::zero());
  timers_.emplace(Key{due, id}, std::move(action));
  dueById_[id] = due;
  return id;
}

bool ManualClock::Cancel(uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = dueById_.find(id);
  if (it == dueById_.end()) return false;
  timers_.erase(Key{it->second, id});
  dueById_.erase(it);
  return true;
}

void ManualClock::Advance(Duration by) {
  std::unique_lock lock(mutex_);
  const Duration end = now_ + std::max(by, Duration::zero());
  while (!timers_.empty() && timers_.begin()->first.first <= end) {
    auto first = timers_.begin();
    now_ = first->first.first;
    auto action = std::move(first->second);
    dueById_.erase(first->first.second);
    timers_.erase(first);
    lock.unlock();
    action();
    lock.lock();
  }
  now_ = end;
}

size_t ManualClock::PendingTimers() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

}  // namespace async
