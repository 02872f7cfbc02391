// A pool of worker threads running posted actions in order of posting. Threads are made as work
// needs them (a post that finds no idle worker), up to the pool's size, so a process that posts
// little makes few. Any thread may post; the pool owns queued actions and joins its threads on
// destruction after running what was queued. An action's exception is reported on stderr and does
// not stop the worker.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "async/Executor.h"

namespace async {

class WorkerPool : public Executor {
 public:
  // At most `threads` workers (at least one).
  explicit WorkerPool(size_t threads);
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Makes threads now until the pool has `threads` (at most its size), so that work posted later,
  // by a thread that must not wait for a thread's making, finds them waiting.
  void Start(size_t threads);
  void Post(std::function<void()> action) override;
  // Runs `action` before the actions already queued: for work that something waits on.
  void PostFirst(std::function<void()> action);

  // The process-wide pool for file and network work.
  static WorkerPool& Default();
  // The pool that reads the game's content ahead at start-up, with a thread for each of the
  // launch's reads and the main scene's preparation where the cores allow. It is apart from
  // Default, so that making it early does not end Default after what its actions use at the end
  // of the process (statics end in the reverse order of their making); its own actions are over
  // by then.
  static WorkerPool& Loading();

 private:
  void Queue(std::function<void()> action, bool first);
  void Run();
  bool NeedsWorker();  // under the lock; then MakeWorker without it
  void MakeWorker();
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
  bool stop_ = false;
  size_t idle_ = 0;      // workers waiting for an action
  size_t starting_ = 0;  // threads made that have not yet looked for one
  size_t making_ = 0;    // threads being made, not yet listed
  size_t most_;
  std::vector<std::thread> threads_;
};

}  // namespace async
