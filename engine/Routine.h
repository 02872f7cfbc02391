// Routine is a frame-driven procedure written as a C++20 coroutine: a function returning Routine
// that awaits NextFrame(), NextFixedStep(), WaitSeconds(s) (scaled time), WaitRealSeconds(s), a
// RoutineHandle (another routine to its end), a Routine (run nested to its end) or an async::Task
// (resumes on the main thread in the first frame after the task is done; gives its value or
// rethrows its error); InBackground(wait) marks a wait that keeps no work pending. A Routine
// does nothing until Behaviour::StartRoutine runs its first step.
// Main thread only. A not-started Routine owns its coroutine frame; once started the engine does.
//
// Waits by time resume in the routine phase of the first later frame whose time has reached the
// end of the wait, so a wait of 0 resumes in the next frame. Per the coroutine house rules, name a
// Routine or Task in a local before awaiting it:  auto inner = Fade(); co_await std::move(inner);
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "async/Task.h"

namespace engine {

class Behaviour;
class RoutineScheduler;
class Routine;

// What a routine waits for; made by the factories below.
struct Wait {
  enum class Kind { NextFrame, FixedStep, ScaledSeconds, RealSeconds, Task };
  Kind kind = Kind::NextFrame;
  double seconds = 0;
  // The routine keeps no work pending while it waits (see InBackground).
  bool background = false;
};

inline Wait NextFrame() { return Wait{Wait::Kind::NextFrame, 0}; }
inline Wait NextFixedStep() { return Wait{Wait::Kind::FixedStep, 0}; }
inline Wait WaitSeconds(double seconds) { return Wait{Wait::Kind::ScaledSeconds, seconds}; }
inline Wait WaitRealSeconds(double seconds) { return Wait{Wait::Kind::RealSeconds, seconds}; }
// `wait`, during which the routine does not count as work still to do (Engine::PendingWork): for
// a routine that only keeps something on screen up to date, such as a clock, so that a headless
// run can still become idle.
inline Wait InBackground(Wait wait) {
  wait.background = true;
  return wait;
}

namespace detail {

class RoutinePromise;

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  std::coroutine_handle<RoutinePromise> frame;
  Behaviour* owner = nullptr;
  RoutineScheduler* scheduler = nullptr;
  bool resuming = false;
  bool ended = false;
  // The nested routine this one waits for, and the routine that waits for this one nested.
  std::shared_ptr<RoutineState> child;
  std::weak_ptr<RoutineState> parent;
  // Routines waiting for this one through its handle.
  std::vector<std::weak_ptr<RoutineState>> waiters;
  // The current wait.
  Wait::Kind waitKind = Wait::Kind::NextFrame;
  int64_t waitFrame = 0;
  double waitUntil = 0;
  std::function<bool()> waitDone;
  bool waitInBackground = false;
};

}  // namespace detail

// The running routine started by StartRoutine; empty when the start was refused.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit operator bool() const { return state_ != nullptr; }
  // Started and not yet ended (completed, failed or stopped).
  bool IsRunning() const { return state_ && !state_->ended; }
  bool operator==(const RoutineHandle&) const = default;

 private:
  friend class RoutineScheduler;
  friend class detail::RoutinePromise;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::RoutineState> state_;
};

class Routine {
 public:
  using promise_type = detail::RoutinePromise;
  Routine() = default;
  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      frame_ = std::exchange(other.frame_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }
  bool Valid() const { return static_cast<bool>(frame_); }

 private:
  friend class detail::RoutinePromise;
  friend class RoutineScheduler;
  explicit Routine(std::coroutine_handle<detail::RoutinePromise> frame) : frame_(frame) {}
  void Reset() {
    if (frame_) frame_.destroy();
    frame_ = {};
  }
  std::coroutine_handle<detail::RoutinePromise> Release() { return std::exchange(frame_, {}); }
  std::coroutine_handle<detail::RoutinePromise> frame_;
};

namespace detail {

using RoutineFrame = std::coroutine_handle<RoutinePromise>;

// The scheduler's side of the awaiters, defined in RoutineScheduler.cpp.
void SuspendOn(RoutineFrame frame, Wait wait, std::function<bool()> done = nullptr);
bool SuspendOnRoutine(RoutineFrame frame, const std::shared_ptr<RoutineState>& target);
bool SuspendOnNested(RoutineFrame frame, Routine& nested);

struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineFrame frame) const { SuspendOn(frame, wait); }
  void await_resume() const noexcept {}
};

struct HandleAwaiter {
  std::shared_ptr<RoutineState> target;
  bool await_ready() const noexcept { return !target || target->ended; }
  bool await_suspend(RoutineFrame frame) const { return SuspendOnRoutine(frame, target); }
  void await_resume() const noexcept {}
};

struct NestedAwaiter {
  Routine nested;
  bool await_ready() const noexcept { return !nested.Valid(); }
  bool await_suspend(RoutineFrame frame) { return SuspendOnNested(frame, nested); }
  void await_resume() const noexcept {}
};

template <class T>
struct TaskAwaiter {
  async::Task<T> task;
  bool await_ready() const { return task.IsDone(); }
  void await_suspend(RoutineFrame frame) const {
    SuspendOn(frame, Wait{Wait::Kind::Task, 0}, [task = task] { return task.IsDone(); });
  }
  T await_resume() const {
    if constexpr (std::is_void_v<T> || std::is_copy_constructible_v<T>) {
      return task.Get();
    } else {
      return std::move(task.Get());
    }
  }
};

class RoutinePromise {
 public:
  Routine get_return_object() { return Routine(RoutineFrame::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  WaitAwaiter await_transform(Wait wait) { return WaitAwaiter{wait}; }
  HandleAwaiter await_transform(const RoutineHandle& handle) {
    return HandleAwaiter{handle.state_};
  }
  NestedAwaiter await_transform(Routine&& nested) { return NestedAwaiter{std::move(nested)}; }
  template <class T>
  TaskAwaiter<T> await_transform(const async::Task<T>& task) {
    return TaskAwaiter<T>{task};
  }

  RoutineState* state = nullptr;
  std::exception_ptr error;
};

}  // namespace detail
}  // namespace engine
