// Task<T> is the future-like result of an asynchronous operation: completed once, with a value or
// an error, by a Promise<T> or by a coroutine that returns Task<T>. Any thread may wait, read or
// add continuations; continuations run on the thread that completes the task (or inline when the
// task is already done). Copies of a Task share one state; the state lives while any copy or
// promise does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "async/Errors.h"
#include "async/Executor.h"

namespace async {

template <class T>
class Task;

namespace detail {

template <class T>
struct Slot {
  std::optional<T> value;
};
template <>
struct Slot<void> {};

// Shared state of one task. A coroutine stages its result first and publishes it after its frame
// is gone, so continuations never run while the frame still exists.
template <class T>
class State {
 public:
  bool IsDone() const {
    std::lock_guard lock(mutex_);
    return done_;
  }

  void Wait() const {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return done_; });
  }

  bool WaitFor(std::chrono::nanoseconds timeout) const {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [this] { return done_; });
  }

  template <class... A>
  void StageValue(A&&... a) {
    std::lock_guard lock(mutex_);
    if constexpr (!std::is_void_v<T>) slot_.value.emplace(std::forward<A>(a)...);
    staged_ = true;
  }

  void StageError(std::exception_ptr e) {
    std::lock_guard lock(mutex_);
    error_ = std::move(e);
    staged_ = true;
  }

  // Marks the staged result as final and runs the continuations.
  void Publish() {
    std::vector<std::function<void()>> callbacks;
    {
      std::lock_guard lock(mutex_);
      if (done_ || !staged_) return;
      done_ = true;
      callbacks.swap(callbacks_);
    }
    cv_.notify_all();
    for (auto& cb : callbacks) cb();
  }

  // Stages and publishes in one step; false when the task was already completed.
  template <class... A>
  bool TrySetValue(A&&... a) {
    {
      std::lock_guard lock(mutex_);
      if (done_ || staged_) return false;
      if constexpr (!std::is_void_v<T>) slot_.value.emplace(std::forward<A>(a)...);
      staged_ = true;
    }
    Publish();
    return true;
  }

  bool TrySetError(std::exception_ptr e) {
    {
      std::lock_guard lock(mutex_);
      if (done_ || staged_) return false;
      error_ = std::move(e);
      staged_ = true;
    }
    Publish();
    return true;
  }

  // Adds a continuation unless the task is done; false (and nothing kept) when it is.
  bool AddIfPending(std::function<void()> cb) {
    std::lock_guard lock(mutex_);
    if (done_) return false;
    callbacks_.push_back(std::move(cb));
    return true;
  }

  void OnDone(std::function<void()> cb) {
    if (!AddIfPending(cb)) cb();
  }

  std::exception_ptr Error() const {
    std::lock_guard lock(mutex_);
    return done_ ? error_ : nullptr;
  }

  // Only after completion: the value, or the error rethrown.
  decltype(auto) Value() {
    Wait();
    if (error_) std::rethrow_exception(error_);
    if constexpr (!std::is_void_v<T>) return (*slot_.value);
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  bool staged_ = false;
  bool done_ = false;
  Slot<T> slot_;
  std::exception_ptr error_;
  std::vector<std::function<void()>> callbacks_;
};

template <class T>
struct PromiseBase {
  std::shared_ptr<State<T>> state = std::make_shared<State<T>>();

  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
      auto state = std::move(h.promise().state);
      h.destroy();
      state->Publish();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  void unhandled_exception() { state->StageError(std::current_exception()); }
};

template <class T>
struct TaskPromise : PromiseBase<T> {
  Task<T> get_return_object();
  template <class U = T>
  void return_value(U&& v) {
    this->state->StageValue(std::forward<U>(v));
  }
};

template <>
struct TaskPromise<void> : PromiseBase<void> {
  Task<void> get_return_object();
  void return_void() { state->StageValue(); }
};

}  // namespace detail

template <class T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using ValueType = T;

  Task() = default;
  explicit Task(std::shared_ptr<detail::State<T>> state) : state_(std::move(state)) {}

  bool Valid() const { return state_ != nullptr; }
  bool IsDone() const { return state_->IsDone(); }
  bool IsFaulted() const { return state_->Error() != nullptr; }
  // Done with a cancellation error.
  bool IsCanceled() const {
    auto e = state_->Error();
    if (!e) return false;
    try {
      std::rethrow_exception(e);
    } catch (const OperationCanceledError&) {
      return true;
    } catch (...) {
      return false;
    }
  }
  std::exception_ptr Error() const { return state_->Error(); }

  void Wait() const { state_->Wait(); }
  bool WaitFor(std::chrono::nanoseconds timeout) const { return state_->WaitFor(timeout); }

  // Blocks until done; gives the value or rethrows the error.
  decltype(auto) Get() const { return state_->Value(); }

  // Runs `cb` once the task is done, on the completing thread (inline when already done).
  void OnDone(std::function<void()> cb) const { state_->OnDone(std::move(cb)); }
  // Runs `cb` on `executor` once the task is done.
  void OnDone(Executor& executor, std::function<void()> cb) const {
    state_->OnDone([&executor, cb = std::move(cb)] { executor.Post(cb); });
  }

  struct Awaiter {
    std::shared_ptr<detail::State<T>> state;
    bool await_ready() const { return state->IsDone(); }
    bool await_suspend(std::coroutine_handle<> h) {
      return state->AddIfPending([h] { h.resume(); });
    }
    T await_resume() {
      if constexpr (std::is_void_v<T>) {
        state->Value();
      } else if constexpr (std::is_copy_constructible_v<T>) {
        return state->Value();
      } else {
        return std::move(state->Value());
      }
    }
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  std::shared_ptr<detail::State<T>> state_;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
  return Task<T>(this->state);
}
inline Task<void> detail::TaskPromise<void>::get_return_object() { return Task<void>(state); }

// The completing side of a Task. Copies share one task; when the last copy goes away without a
// result, the task ends with a "broken promise" error so no waiter hangs.
template <class T>
class Promise {
 public:
  Promise() : core_(std::make_shared<Core>()) {}

  Task<T> GetTask() const { return Task<T>(core_->state); }

  template <class... A>
  bool SetValue(A&&... a) const {
    return core_->state->TrySetValue(std::forward<A>(a)...);
  }
  bool SetError(std::exception_ptr e) const { return core_->state->TrySetError(std::move(e)); }
  template <class E>
  bool SetError(E error) const {
    return SetError(std::make_exception_ptr(std::move(error)));
  }

 private:
  struct Core {
    std::shared_ptr<detail::State<T>> state = std::make_shared<detail::State<T>>();
    ~Core() { state->TrySetError(std::make_exception_ptr(std::logic_error("broken promise"))); }
  };
  std::shared_ptr<Core> core_;
};

template <class T>
Task<std::decay_t<T>> FromValue(T&& value) {
  Promise<std::decay_t<T>> p;
  p.SetValue(std::forward<T>(value));
  return p.GetTask();
}

inline Task<void> Completed() {
  Promise<void> p;
  p.SetValue();
  return p.GetTask();
}

template <class T>
Task<T> FromError(std::exception_ptr e) {
  Promise<T> p;
  p.SetError(std::move(e));
  return p.GetTask();
}

// Runs `f` on `executor`; the task completes with its result or its error.
template <class F>
auto RunOn(Executor& executor, F f) -> Task<std::invoke_result_t<F&>> {
  using R = std::invoke_result_t<F&>;
  Promise<R> p;
  auto task = p.GetTask();
  executor.Post([p, f = std::move(f)]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        f();
        p.SetValue();
      } else {
        p.SetValue(f());
      }
    } catch (...) {
      p.SetError(std::current_exception());
    }
  });
  return task;
}

// Awaitable that resumes the awaiting coroutine on `executor`.
struct SwitchAwaiter {
  Executor* executor;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    executor->Post([h] { h.resume(); });
  }
  void await_resume() const noexcept {}
};
inline SwitchAwaiter SwitchTo(Executor& executor) { return SwitchAwaiter{&executor}; }

}  // namespace async
