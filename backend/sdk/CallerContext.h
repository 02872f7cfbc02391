// Where the awaits of an SDK operation resume: an operation started on the engine's main thread
// resumes there (through the main-thread queue, which the frame loop drains), one started on any
// other thread resumes on whichever thread completed what it awaited. Capture it once at the start
// of an operation and await every task through it:
//
//   const CallerContext context = CallerContext::Current();
//   auto create = api->CreateAsync(deviceId, vendorAdId);
//   std::optional<User> user = co_await context.Await(create);
//
// A plain value; the awaiter belongs to the one coroutine that awaits it.
#pragma once

#include <atomic>
#include <coroutine>
#include <memory>
#include <utility>

#include "async/MainThreadQueue.h"
#include "async/Task.h"

namespace Tarvo::TarvoApiClient {

class CallerContext {
 public:
  template <class T>
  class Awaiter {
   public:
    Awaiter(async::Task<T> task, bool mainThread) : task_(std::move(task)), main_(mainThread) {}

    bool await_ready() const { return task_.IsDone(); }

    // False when the task completed while the continuation was being registered: the coroutine
    // then goes on at once, and the continuation does nothing.
    bool await_suspend(std::coroutine_handle<> h) {
      auto gate = std::make_shared<std::atomic<int>>(kRegistering);
      task_.OnDone([gate, h, main = main_] {
        int expected = kRegistering;
        if (gate->compare_exchange_strong(expected, kCompletedInline)) return;
        Resume(h, main);
      });
      int expected = kRegistering;
      return gate->compare_exchange_strong(expected, kSuspended);
    }

    T await_resume() { return task_.Get(); }

   private:
    static constexpr int kRegistering = 0;
    static constexpr int kSuspended = 1;
    static constexpr int kCompletedInline = 2;

    static void Resume(std::coroutine_handle<> h, bool main) {
      auto& queue = async::MainThreadQueue::Instance();
      if (main && !queue.IsMainThread()) {
        queue.Post([h] { h.resume(); });
      } else {
        h.resume();
      }
    }

    async::Task<T> task_;
    bool main_;
  };

  // The context of the calling thread.
  static CallerContext Current() {
    return CallerContext(async::MainThreadQueue::Instance().IsMainThread());
  }

  template <class T>
  Awaiter<T> Await(async::Task<T> task) const {
    return Awaiter<T>(std::move(task), main_);
  }

 private:
  explicit CallerContext(bool mainThread) : main_(mainThread) {}
  bool main_;
};

}  // namespace Tarvo::TarvoApiClient
