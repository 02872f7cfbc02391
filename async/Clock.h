// A monotonic clock with timers and awaitable delays. RealClock follows the steady clock
// (optionally scaled) and fires timers on its own thread, made for its first timer; ManualClock
// moves only when a test calls Advance and fires due timers on that caller's thread, in due order.
// Any thread may schedule or cancel.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "async/Cancellation.h"
#include "async/Task.h"

namespace async {

namespace detail {
// Timers ordered by due time, then by id. Not locked: each clock guards its own table.
class TimerTable {
 public:
  using Duration = std::chrono::nanoseconds;
  uint64_t Add(Duration due, std::function<void()> action);
  bool Remove(uint64_t id);
  bool Empty() const { return timers_.empty(); }
  size_t Size() const { return timers_.size(); }
  // Only when not empty.
  Duration FirstDue() const { return timers_.begin()->first.first; }
  std::function<void()> TakeFirst();

 private:
  using Key = std::pair<Duration, uint64_t>;
  std::map<Key, std::function<void()>> timers_;
  std::map<uint64_t, Duration> dueById_;
  uint64_t next_ = 1;
};
}  // namespace detail

class Clock {
 public:
  using Duration = std::chrono::nanoseconds;
  virtual ~Clock() = default;

  // Time since the clock started.
  virtual Duration Now() const = 0;
  // Runs `action` once `delay` has passed; gives an id for Cancel (never 0).
  virtual uint64_t Schedule(Duration delay, std::function<void()> action) = 0;
  // False when the timer already ran or was cancelled.
  virtual bool Cancel(uint64_t id) = 0;

  // Completes after `delay`; ends with TaskCanceledError when `token` cancels first.
  Task<void> Delay(Duration delay, CancellationToken token = {});

  // The process-wide real clock.
  static Clock& Real();
};

class RealClock : public Clock {
 public:
  explicit RealClock(double scale = 1.0);
  ~RealClock() override;
  Duration Now() const override;
  uint64_t Schedule(Duration delay, std::function<void()> action) override;
  bool Cancel(uint64_t id) override;

 private:
  void Run();
  const double scale_;
  const std::chrono::steady_clock::time_point start_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  detail::TimerTable timers_;
  bool stop_ = false;
  // The due time the timer thread sleeps until; the minimum while it is awake. A timer due later
  // needs no wake-up, so the frequent schedule-then-cancel of time-outs costs no thread switch.
  Duration wakeAt_ = Duration::min();
  std::thread thread_;
};

class ManualClock : public Clock {
 public:
  Duration Now() const override;
  uint64_t Schedule(Duration delay, std::function<void()> action) override;
  bool Cancel(uint64_t id) override;
  // Moves time forward, firing every timer that falls due, each at its own due time.
  void Advance(Duration by);
  size_t PendingTimers() const;

 private:
  mutable std::mutex mutex_;
  Duration now_{0};
  detail::TimerTable timers_;
};

}  // namespace async
