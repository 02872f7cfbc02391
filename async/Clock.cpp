/*
 * Builds awaitable delays on clocks that keep pending timers in a table sorted by due time. Delay
 * races a timer against a cancellation token, and whichever settles the promise first decides the
 * task. The real clock's thread sleeps until the earliest due time; the manual one fires timers
 * inside Advance. Both run an action with the mutex released, so it may schedule or cancel timers
 * itself.
 */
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
        // With id 0 there is no known timer to cancel, so the task fails at once. Otherwise a
        // false Cancel means the timer was already taken, and its result is left to stand.
        if (id == 0 || Cancel(id)) promise.SetError(TaskCanceledError());
      }));
  // The timer's action keeps the registration alive until the delay is over.
  uint64_t id = Schedule(delay, [promise, registration] { promise.SetValue(); });
  timerId->store(id);
  if (task.IsDone()) Cancel(id);
  return task;
}

namespace detail {

uint64_t TimerTable::Add(Duration due, std::function<void()> action) {
  uint64_t id = next_++;
  // The id keeps keys unique: two timers due at 5 ms with ids 1 and 2 both stay, and fire in that
  // order.
  timers_.emplace(Key{due, id}, std::move(action));
  dueById_[id] = due;
  return id;
}

bool TimerTable::Remove(uint64_t id) {
  auto it = dueById_.find(id);
  if (it == dueById_.end()) return false;
  timers_.erase(Key{it->second, id});
  dueById_.erase(it);
  return true;
}

std::function<void()> TimerTable::TakeFirst() {
  auto first = timers_.begin();
  auto action = std::move(first->second);
  dueById_.erase(first->first.second);
  timers_.erase(first);
  return action;
}

}  // namespace detail

Clock& Clock::Real() {
  static RealClock clock;
  return clock;
}

RealClock::RealClock(double scale) : scale_(scale), start_(std::chrono::steady_clock::now()) {}

RealClock::~RealClock() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that Run cannot miss it between testing stop_ and starting to wait.
    // Timers still pending are dropped unrun.
    stop_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

Clock::Duration RealClock::Now() const {
  auto real = std::chrono::steady_clock::now() - start_;
  return std::chrono::duration_cast<Duration>(real * scale_);
}

uint64_t RealClock::Schedule(Duration delay, std::function<void()> action) {
  std::lock_guard lock(mutex_);
  // The timer thread is made for the first timer: a clock only read for its time needs none.
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  Duration due = Now() + delay;
  uint64_t id = timers_.Add(due, std::move(action));
  // While the thread sleeps until 100 ms, a timer due at 50 ms wakes it and one due at 200 ms does
  // not.
  if (due < wakeAt_) cv_.notify_all();
  return id;
}

bool RealClock::Cancel(uint64_t id) {
  std::lock_guard lock(mutex_);
  return timers_.Remove(id);
}

void RealClock::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (timers_.Empty()) {
      wakeAt_ = Duration::max();
      cv_.wait(lock);
      wakeAt_ = Duration::min();
      continue;
    }
    Duration due = timers_.FirstDue();
    Duration now = Now();
    if (due > now) {
      // A cancelled first timer is not a reason to wake: the loop looks again at its due time.
      wakeAt_ = due;
      // Clock time becomes real time: at scale 2, 10 ms on the clock is a 5 ms wait.
      auto wait = std::chrono::duration_cast<Duration>((due - now) / scale_);
      cv_.wait_for(lock, wait);
      wakeAt_ = Duration::min();
      continue;
    }
    auto action = timers_.TakeFirst();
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
  return timers_.Add(now_ + std::max(delay, Duration::zero()), std::move(action));
}

bool ManualClock::Cancel(uint64_t id) {
  std::lock_guard lock(mutex_);
  return timers_.Remove(id);
}

void ManualClock::Advance(Duration by) {
  std::unique_lock lock(mutex_);
  const Duration end = now_ + std::max(by, Duration::zero());
  // The table is read afresh each round: in Advance(10 ms) from 0, a timer at 4 ms may schedule
  // another 3 ms later, which fires at 7 ms in the same call.
  while (!timers_.Empty() && timers_.FirstDue() <= end) {
    now_ = timers_.FirstDue();
    auto action = timers_.TakeFirst();
    lock.unlock();
    action();
    lock.lock();
  }
  now_ = end;
}

size_t ManualClock::PendingTimers() const {
  std::lock_guard lock(mutex_);
  return timers_.Size();
}

}  // namespace async
