// The main-thread queue: any thread posts actions, the frame loop drains them on the main thread.
// A drain runs what was queued before it started; actions posted meanwhile wait for the next drain.
// Each action is a callback boundary: its exception goes to the error handler, the rest still run.
// The main thread may wait for the next post, so that it wakes as soon as a worker hands work back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "async/Executor.h"

namespace async {

class MainThreadQueue : public Executor {
 public:
  void Post(std::function<void()> action) override;
  // Runs the queued actions; gives how many ran.
  size_t Drain();
  size_t Pending() const;
  // Waits until an action is queued or `most` has passed; gives whether one is queued.
  bool WaitForAction(std::chrono::microseconds most);

  // Where failing actions are reported (stderr by default).
  void SetErrorHandler(std::function<void(const std::string&)> handler);

  // The thread that drains counts as the main thread.
  void BindToCurrentThread();
  bool IsMainThread() const;

  // The process-wide queue that the engine's frame loop drains.
  static MainThreadQueue& Instance();

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<std::function<void()>> queue_;
  std::function<void(const std::string&)> onError_;
  std::thread::id mainThread_;
};

}  // namespace async
